#pragma once
#include <memory>
#include <string>

// The hosted authentication service, as far as the system reads it: who is
// signed in. This local stand-in keeps the user in memory.
struct FIRUser {
    std::string uid;
    std::string email;
    std::string displayName;
    bool isEmailVerified = false;
};

class FIRAuth {
public:
    static FIRAuth& auth();
    static void resetAuth();

    std::shared_ptr<FIRUser> currentUser() const { return user_; }
    void setCurrentUser(std::shared_ptr<FIRUser> user) { user_ = std::move(user); }
    void signOut() { user_.reset(); }

private:
    std::shared_ptr<FIRUser> user_;
};
