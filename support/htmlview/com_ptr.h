#pragma once
// Owners for COM objects and OLE automation values: every reference, string
// and variant the browser box takes is given back when its owner goes.

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <utility>

namespace htmlview {

// Holds one reference to a COM object.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* object) {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* object) {
        if (object != nullptr) object->AddRef();
        return Adopt(object);
    }

    ComPtr(const ComPtr& other) : object_(other.object_) {
        if (object_ != nullptr) object_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void reset() {
        if (T* object = std::exchange(object_, nullptr)) object->Release();
    }
    // For out-parameters that hand back a new reference.
    T** put() {
        reset();
        return &object_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // The object's interface `U`, or null when it has none.
    template <class U>
    ComPtr<U> As() const {
        ComPtr<U> result;
        if (object_ != nullptr) object_->QueryInterface(__uuidof(U), result.put_void());
        return result;
    }

private:
    T* object_ = nullptr;
};

// An OLE automation string (BSTR); null stands for "no string".
class UniqueBstr {
public:
    UniqueBstr() = default;
    explicit UniqueBstr(const wchar_t* text) : text_(SysAllocString(text)) {}
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    ~UniqueBstr() { SysFreeString(text_); }

    BSTR get() const { return text_; }
    BSTR* put() {
        SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }

private:
    BSTR text_ = nullptr;
};

// A VARIANT cleared when it goes.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { VariantClear(&value_); }

    static UniqueVariant Int32(LONG number) {
        UniqueVariant v;
        V_VT(&v.value_) = VT_I4;
        V_I4(&v.value_) = number;
        return v;
    }
    // A string variant that holds no string.
    static UniqueVariant NoString() {
        UniqueVariant v;
        V_VT(&v.value_) = VT_BSTR;
        V_BSTR(&v.value_) = nullptr;
        return v;
    }

    UniqueVariant(UniqueVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

    VARIANT* get() { return &value_; }

private:
    VARIANT value_;
};

}  // namespace htmlview
