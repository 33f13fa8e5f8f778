#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/data/NSFetchRequest.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "tests/store/StoreFixture.h"

// A store test that can tell whether an operation wrote or saved anything.
class CatalogTableTest : public StoreTest {
protected:
    size_t rowCount(const char* entity) { return context()->countForFetchRequest(NSFetchRequest{entity}).value_or(0); }

    // Leaves an unsaved row in the context: an operation that saves commits it,
    // one that does not leaves it pending.
    void leavePendingChange() {
        context()->insertNewObjectForEntityForName(ExpCatRelationRecord::entityName);
        ASSERT_TRUE(context()->hasChanges());
    }
    bool savedSincePendingChange() { return !context()->hasChanges(); }

    // A 40-character identifier with the prefix, as every insert makes.
    static void expectIdentifier(const std::string& id, const std::string& prefix) {
        EXPECT_EQ(id.size(), 40u) << id;
        EXPECT_EQ(id.substr(0, prefix.size()), prefix) << id;
    }
};
