# embed_file(OUTPUT_VAR <var> FILE <path> SYMBOL <name> [BYTE_SET])
#
# Turns a binary file into a C++ source, generated in the current binary directory at build time, that defines
#
#     namespace assets {
#     alignas(4) extern const unsigned char <name>[] = { ... };
#     extern const std::size_t <name>_size = <bytes>;
#     }
#
# and sets <var> to that source's path, so that the caller adds it to a target of the same directory. Only the
# definitions are generated: code that uses the bytes declares them itself, in a header of its own. The source is
# made again whenever the input file changes. With BYTE_SET the bytes are laid out as a byte set (DWORD 1, DWORD
# length, then the file) and <name>_size counts the whole record. The conversion is a CMake script run by the host's cmake, so it works
# the same in native and in cross builds.
include_guard(GLOBAL)

function(embed_file)
    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_file.cmake")
    cmake_parse_arguments(PARSE_ARGV 0 ARG "BYTE_SET" "OUTPUT_VAR;FILE;SYMBOL" "")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "embed_file: unexpected arguments: ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    foreach(required OUTPUT_VAR FILE SYMBOL)
        if(NOT ARG_${required})
            message(FATAL_ERROR "embed_file: ${required} is required")
        endif()
    endforeach()
    if(NOT ARG_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "embed_file: SYMBOL '${ARG_SYMBOL}' is not a C++ identifier")
    endif()

    get_filename_component(input "${ARG_FILE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    # A file made by the build itself (in the build tree) need not exist yet.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${input}" NORMALIZE generated)
    if(NOT generated AND (NOT EXISTS "${input}" OR IS_DIRECTORY "${input}"))
        message(FATAL_ERROR "embed_file: no file '${input}'")
    endif()
    get_filename_component(input_name "${input}" NAME)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_SYMBOL}.cpp")

    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}"
                "-DINPUT=${input}"
                "-DOUTPUT=${output}"
                "-DSYMBOL=${ARG_SYMBOL}"
                "-DBYTE_SET=${ARG_BYTE_SET}"
                -P "${script}"
        DEPENDS "${input}" "${script}"
        COMMENT "Embedding ${input_name} as assets::${ARG_SYMBOL}"
        VERBATIM)

    set(${ARG_OUTPUT_VAR} "${output}" PARENT_SCOPE)
endfunction()
