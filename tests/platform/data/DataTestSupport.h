#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/NSPersistentContainer.h"
#include "tests/support/TestEnvironment.h"

// A small model with every attribute type, independent of the application's own.
inline NSManagedObjectModel notesModel(int version = 1) {
    using T = NSAttributeType;
    return NSManagedObjectModel{"Notes",
                                {
                                    {"Note",
                                     {{"title", T::String},
                                      {"created", T::Date},
                                      {"amount", T::Decimal},
                                      {"count", T::Integer},
                                      {"done", T::Boolean},
                                      {"ratio", T::Double}}},
                                    {"Tag", {{"name", T::String}}},
                                },
                                version};
}

// A test case with the store "Notes" open in its own folder.
class StoreTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        dir_ = home() / "store";
        reopen();
    }
    void TearDown() override {
        if (container_) container_->close();
        container_.reset();
        DrivloTest::TearDown();
    }
    // Closes the container (dropping what was not saved) and opens a new one on the same files.
    void reopen(NSManagedObjectModel model = notesModel()) {
        if (container_) container_->close();
        container_ = std::make_shared<NSPersistentContainer>("Notes", std::move(model), dir_);
        auto error = container_->loadPersistentStores();
        ASSERT_FALSE(error) << *error;
    }
    NSManagedObjectContext& ctx() { return *container_->viewContext(); }
    NSPersistentContainer& container() { return *container_; }
    const std::filesystem::path& dir() const { return dir_; }

    std::shared_ptr<NSManagedObject> insertNote(const std::string& title) {
        auto note = ctx().insertNewObjectForEntityForName("Note");
        note->setValue("title", title);
        return note;
    }
    // Titles of the fetched notes, in fetch order; "<failed>" when the fetch fails.
    std::vector<std::string> titles(const NSFetchRequest& request) {
        auto rows = ctx().executeFetchRequest(request);
        if (!rows) return {"<failed>"};
        std::vector<std::string> out;
        for (const auto& row : *rows) out.push_back(row->stringValue("title").value_or("<nil>"));
        return out;
    }
    static NSFetchRequest notes(std::shared_ptr<NSPredicate> predicate = nullptr) {
        NSFetchRequest request{"Note"};
        request.predicate = std::move(predicate);
        return request;
    }

private:
    std::filesystem::path dir_;
    std::shared_ptr<NSPersistentContainer> container_;
};
