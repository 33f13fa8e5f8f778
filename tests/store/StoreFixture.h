/*
 * Base fixture that gives each test a newly opened store, wired into the shared AppCentral as both
 * context and delegate, and takes it down again afterwards.
 */
#pragma once
#include <memory>

#include "platform/data/NSPersistentContainer.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "tests/support/TestEnvironment.h"

// A test case with the application's store opened as start-up opens it.
class StoreTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        AppCentral::resetInstance();
        delegate_ = std::make_shared<AppDelegateStore>();
        AppCentral::instance().setContext(delegate_->persistentContainer()->viewContext());
        AppCentral::instance().setDelegate(delegate_);
    }
    void TearDown() override {
        // The singleton was handed this delegate too, so it is reset before the fixture drops its
        // own reference.
        AppCentral::resetInstance();
        delegate_.reset();
        DrivloTest::TearDown();
    }
    AppDelegateStore& delegate() { return *delegate_; }
    std::shared_ptr<NSManagedObjectContext> context() { return AppCentral::instance().getContext(); }

private:
    std::shared_ptr<AppDelegateStore> delegate_;
};
