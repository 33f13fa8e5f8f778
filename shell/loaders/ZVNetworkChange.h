#pragma once
#include <memory>

#include "shell/loaders/ConnectivityRule.h"

// Keeps a flag of whether the internet is there, from creation on, for its
// owner to read.
class ZVNetworkChange : public ConnectivityFollower, public std::enable_shared_from_this<ZVNetworkChange> {
    struct Token {};

public:
    static std::shared_ptr<ZVNetworkChange> create();
    explicit ZVNetworkChange(Token) {}
};
