// What the C++ library does when it meets an error it would report with an
// exception, in the program's own executables. Nothing in the program or its
// runtime throws or catches, and the Windows build compiles without
// exceptions; an exception from the library could only end in std::terminate
// and abort(). These definitions take the place of the library's own, so that
// the process ends the same way at once, and the exception classes, their
// strings, the stack unwinder for them and the name demangler of the default
// terminate handler stay out of the executable (about 90 KB of the release
// build).
//
// Linked into the program's executables only (with the process entry); the
// test executables keep the library's handlers.

#include <cstdlib>

namespace __gnu_cxx {
// The default terminate handler, which would print the exception's type first.
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// The library's throw points, all of them, so that none of its own is linked
// beside these.
namespace std {
void __throw_bad_exception() { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }
}  // namespace std
