/*
 * Set saves a variable's present value before changing it, and the destructor puts the saved
 * values back, newest first.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets environment variables for the life of the object; nullptr unsets one.
class TEnvironment {
public:
    TEnvironment() = default;
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    void Set(const char* Name, const char* Value)
    {
        const char* old = std::getenv(Name);
        // Copied, since the pointer from getenv may not outlive the setenv below.
        FSaved.emplace_back(Name, old ? std::optional<std::string>(old) : std::nullopt);
        if (Value)
            ::setenv(Name, Value, 1);
        else
            ::unsetenv(Name);
    }
    ~TEnvironment()
    {
        // Backwards for names set twice: after "a", "b", "c" it restores "b", then "a".
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};
