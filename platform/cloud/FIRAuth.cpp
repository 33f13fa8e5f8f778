#include "platform/cloud/FIRAuth.h"

namespace {
std::unique_ptr<FIRAuth>& slot() {
    static std::unique_ptr<FIRAuth> auth;
    return auth;
}
}  // namespace

FIRAuth& FIRAuth::auth() {
    auto& a = slot();
    if (!a) a = std::make_unique<FIRAuth>();
    return *a;
}

void FIRAuth::resetAuth() { slot().reset(); }
