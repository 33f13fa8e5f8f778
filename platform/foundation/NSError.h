#pragma once
#include <memory>
#include <string>
#include <utility>

// An error as the platform reports it: a domain, a code within it and a text
// for the user. Handed around as std::shared_ptr<NSError>, nil being nullptr.
class NSError {
public:
    NSError(std::string domain, long code, std::string localizedDescription)
        : domain_(std::move(domain)), code_(code), localizedDescription_(std::move(localizedDescription)) {}

    static std::shared_ptr<NSError> errorWithDomain(std::string domain, long code, std::string localizedDescription) {
        return std::make_shared<NSError>(std::move(domain), code, std::move(localizedDescription));
    }

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }
    const std::string& localizedDescription() const { return localizedDescription_; }

private:
    std::string domain_;
    long code_;
    std::string localizedDescription_;
};
