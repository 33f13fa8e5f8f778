/*
 * Thin wrappers that pass the block on, as an rvalue, to the main RunLoop.
 */
#include "platform/foundation/Dispatch.h"

#include "platform/foundation/RunLoop.h"

void dispatch_async_main(std::function<void()> block) { RunLoop::main().post(std::move(block)); }

void dispatch_after_main(double seconds, std::function<void()> block) {
    RunLoop::main().postAfter(seconds, std::move(block));
}
