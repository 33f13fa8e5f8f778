#pragma once
#include <string>

// A random UUID in its canonical text form: 36 characters, upper case.
class NSUUID {
public:
    static std::string UUIDString();
};
