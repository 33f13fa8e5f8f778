#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

// While one of these lives, the calling thread's file access obeys mode bits
// even when it runs as the superuser (as CI does): the two capabilities that
// let root read and write past them are dropped from its effective set, and
// given back at the end. For an unprivileged user it changes nothing.
class ModeBitsBite {
public:
    ModeBitsBite() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            ADD_FAILURE() << "capget failed";
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~mask;
        if (syscall(SYS_capset, &header_, reduced) != 0) ADD_FAILURE() << "capset failed";
    }
    ~ModeBitsBite() { syscall(SYS_capset, &header_, saved_); }
    ModeBitsBite(const ModeBitsBite&) = delete;
    ModeBitsBite& operator=(const ModeBitsBite&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};
