#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/FetchQuery.h"
#include "platform/data/NSFetchRequest.h"
#include "platform/data/NSManagedObject.h"
#include "platform/data/NSManagedObjectModel.h"

class SqliteDatabase;
class SqliteStatement;
struct FetchQuery;

// The one place objects of a store are made, fetched, changed and saved. Every
// change is written at once inside a transaction that the first change opens,
// so fetches see unsaved inserts, updates and deletes; save commits it and
// rollback drops it. Without an open store (not loaded yet, or closed) every
// operation fails gracefully with a log line. Main thread only.
class NSManagedObjectContext : public std::enable_shared_from_this<NSManagedObjectContext> {
public:
    ~NSManagedObjectContext();
    NSManagedObjectContext(const NSManagedObjectContext&) = delete;
    NSManagedObjectContext& operator=(const NSManagedObjectContext&) = delete;

    // A new, empty row of the entity; nullptr for an unknown entity or without a store.
    std::shared_ptr<NSManagedObject> insertNewObjectForEntityForName(const std::string& entityName);
    // The same row with its values given, written at once: what setting each
    // value on the new object writes (an unknown key or a value of the wrong
    // type is logged and left empty), in one statement instead of one a value.
    using AttributeValues = std::vector<std::pair<std::string, NSAttributeValue>>;
    std::shared_ptr<NSManagedObject> insertNewObjectForEntityForName(const std::string& entityName,
                                                                     const AttributeValues& values);
    // Nothing when the fetch fails (unknown entity or key, a refused predicate,
    // no store, an SQL error); the reason goes to the log.
    std::optional<std::vector<std::shared_ptr<NSManagedObject>>> executeFetchRequest(const NSFetchRequest& request);
    // The values of the request's propertiesToFetch, a row of them per row
    // fetched (in that order), without making objects: for readers that need
    // a few columns of many rows. Rows, order and failures as executeFetchRequest.
    using ValueRows = std::vector<std::vector<NSAttributeValue>>;
    std::optional<ValueRows> executeValuesFetchRequest(const NSFetchRequest& request);
    // One row of a values fetch, read column by column as the reader wants
    // (columns numbered as propertiesToFetch): a long read that keeps few rows
    // makes no values for the others.
    class FetchedRow {
    public:
        // The value executeValuesFetchRequest gives.
        NSAttributeValue value(std::size_t column) const;
        // The stored text (a number's text for a number, empty for nil),
        // valid until the next row. A column is read one way only: reading a
        // stored number as text changes how SQLite reports it.
        std::string_view text(std::size_t column) const;

    private:
        friend class NSManagedObjectContext;
        FetchedRow(const SqliteStatement& stmt, const std::vector<FetchQuery::FetchedColumn>& columns)
            : stmt_(stmt), columns_(columns) {}
        const SqliteStatement& stmt_;
        const std::vector<FetchQuery::FetchedColumn>& columns_;
    };
    // The rows of executeValuesFetchRequest handed to `eachRow` one by one as
    // they are read; `eachRow` must not use the store. False when the fetch fails.
    bool enumerateValuesFetchRequest(const NSFetchRequest& request,
                                     const std::function<void(const FetchedRow&)>& eachRow);
    std::optional<size_t> countForFetchRequest(const NSFetchRequest& request);
    void deleteObject(const std::shared_ptr<NSManagedObject>& object);

    // Why the last insert, update, fetch or count failed: what SQLite said of
    // it (a constraint the row breaks, a full disk), or that no store is open.
    const std::string& lastFailure() const { return lastFailure_; }

    bool hasChanges() const { return changed_; }
    // Nothing on success, else the error text. With no changes nothing is written.
    std::optional<std::string> save();
    // Drops every unsaved change: inserted objects are detached, updated ones
    // read their saved values again, deleted ones come back.
    void rollback();
    // Writes everything the "-wal" file holds into the main file and empties
    // the "-wal" file, so the main file alone holds the whole saved store (a
    // copy of it is complete). Refused while there are unsaved changes or no
    // open store. Nothing on success, else the reason.
    std::optional<std::string> checkpoint();

    // What the context has asked of SQLite since it was made: how reads and
    // writes scale is part of the store's contract (tests and benchmarks).
    struct Statistics {
        std::size_t fetches = 0;  // fetch and count requests run
        std::size_t writes = 0;   // rows inserted, columns written, rows deleted
        std::size_t commits = 0;  // saves that wrote something
    };
    const Statistics& statistics() const { return statistics_; }
    // Grows with every change made to the entity's rows (saved or not), every
    // rollback and every change of store: what was read of the entity is still
    // what the store holds while this stays the same. 0 for an unknown entity.
    std::uint64_t changesOf(const std::string& entityName) const;

private:
    friend class NSPersistentContainer;
    friend class NSManagedObject;
    using RowKey = std::pair<size_t, std::int64_t>;  // entity index, primary key

    explicit NSManagedObjectContext(std::shared_ptr<const NSManagedObjectModel> model);
    static std::shared_ptr<NSManagedObjectContext> make(std::shared_ptr<const NSManagedObjectModel> model);

    // The container hands the opened store over, and takes it back on close
    // (unsaved changes are dropped, and every object handed out is detached so
    // none can write into a store opened later).
    void attachStore(std::unique_ptr<SqliteDatabase> db);
    void closeStore();
    bool hasStore() const { return db_ != nullptr; }

    bool writeValue(NSManagedObject& object, size_t attributeIndex, const NSAttributeValue& value);
    // Values by attribute index, written into the object's row in one UPDATE.
    using ColumnValues = std::vector<std::pair<size_t, NSAttributeValue>>;
    bool writeValues(NSManagedObject& object, const ColumnValues& values);
    bool beginIfNeeded();
    // After a failed statement: SQLite may have rolled the whole transaction back.
    void noteFailure(const std::string& what);
    void resyncAfterRollback();
    std::optional<std::vector<NSAttributeValue>> readRow(size_t entityIndex, std::int64_t rowid);
    std::vector<NSAttributeValue> valuesOfRow(const SqliteStatement& stmt, size_t entityIndex);
    // Runs the query made for `request` (nullptr: refused for `error`) and
    // hands `row` each row; false, with a log line, when it fails.
    bool stepFetch(const NSFetchRequest& request, const FetchQuery* query, const std::string& error,
                   const std::function<void(const SqliteStatement&)>& row);
    std::shared_ptr<NSManagedObject> registeredObject(const RowKey& key) const;
    void registerObject(const std::shared_ptr<NSManagedObject>& object);
    // The kept statement that writes the shape's columns (shape: the entity's
    // index, then the attribute indexes in binding order): the text is made
    // and looked up once per shape instead of at every write.
    struct WriteStatement {
        std::string sql;
        SqliteStatement* kept = nullptr;  // the connection's, once it prepared
    };
    using WriteShape = std::vector<std::size_t>;
    WriteStatement& insertStatement(const WriteShape& shape);
    WriteStatement& updateStatement(const WriteShape& shape);
    SqliteStatement* keptStatementOf(WriteStatement& write);
    std::optional<size_t> entityIndexForRequest(const NSFetchRequest& request, const char* operation);
    // Whether the request's lists of texts name so much of the entity's table
    // that reading the table through is quicker than looking each one up.
    bool listsCoverMuchOfTable(size_t entityIndex, const NSFetchRequest& request);

    std::shared_ptr<const NSManagedObjectModel> model_;
    std::unique_ptr<SqliteDatabase> db_;
    // Identity map: the object handed out for each row, while anyone holds it.
    std::map<RowKey, std::weak_ptr<NSManagedObject>> registered_;
    size_t pruneAt_ = 64;
    // Deleted in the open transaction, to bring back on rollback.
    std::vector<std::weak_ptr<NSManagedObject>> deletedPending_;
    bool changed_ = false;
    std::string lastFailure_;
    // Belong to the open connection: emptied whenever the store changes.
    std::map<WriteShape, WriteStatement> insertStatements_;
    std::map<WriteShape, WriteStatement> updateStatements_;
    Statistics statistics_;
    // changesOf: the writes of each entity, and the events that touch them all.
    std::vector<std::uint64_t> entityChanges_;
    std::uint64_t allChanges_ = 0;
};
