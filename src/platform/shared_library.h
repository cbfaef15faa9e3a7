#pragma once

#include <initializer_list>

// An optional library loaded at run time, so that the program starts without it and pays for
// it only when it is first needed. It stays loaded for the rest of the run.
class SharedLibrary {
public:
    // Loads the first of the names that loads; none loaded leaves the object empty.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

    // Fills `slot` with the function of that name; reports whether it was found.
    template <typename T> bool bind(T& slot, const char* name) const
    {
        slot = reinterpret_cast<T>(symbol(name));
        return slot != nullptr;
    }

private:
    void* handle_ = nullptr;
};
