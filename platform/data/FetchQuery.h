#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/data/NSFetchRequest.h"
#include "platform/data/NSManagedObjectModel.h"

// SQL for one fetch request. Names come from the model (quoted), values are
// only ever bound, never written into the text.
struct FetchQuery {
    std::string sql;
    std::vector<NSAttributeValue> bindings;
    // A list of texts tested on the rows SQLite gives rather than in the SQL:
    // a row is kept when result column `column` holds one of `texts` (the
    // request's own list). Used where the whole table is read anyway
    // (`scanForLists`) and no row limit applies: a hash of the list is
    // quicker than the temporary index SQLite builds of it.
    struct KeptTexts {
        int column = 0;
        const std::vector<std::string>* texts = nullptr;
    };
    std::optional<KeptTexts> keptTexts;

    // SELECT of the primary key and every attribute, in the request's order.
    // Nothing when the request does not fit the entity; *error tells why.
    // `scanForLists`: lists of texts are tested on each row of the table read
    // in order, rather than looked up through the column's index (quicker when
    // a list names much of the table); the rows are the same.
    static std::optional<FetchQuery> select(const NSEntityDescription& entity, const NSFetchRequest& request,
                                            std::string* error, bool scanForLists = false);
    // What one column of a values query holds.
    struct FetchedColumn {
        NSAttributeType type;
        std::string name;  // "Entity.attribute"
    };
    // SELECT of the primary key and the request's propertiesToFetch, in that
    // order; refused without them or with a key the entity lacks. A key
    // "relationship.attribute" reads the attribute of the row the entity's
    // relationship leads to (empty where it leads to none). *columns receives
    // what each key reads.
    static std::optional<FetchQuery> selectValues(const NSManagedObjectModel& model, const NSEntityDescription& entity,
                                                  const NSFetchRequest& request, std::vector<FetchedColumn>* columns,
                                                  std::string* error, bool scanForLists = false);
    // SELECT count(*) of the rows the same request would fetch.
    static std::optional<FetchQuery> count(const NSEntityDescription& entity, const NSFetchRequest& request,
                                           std::string* error, bool scanForLists = false);
    // The length of the longest list of texts in the predicate; 0 without one.
    static std::size_t longestList(const NSPredicate& predicate);
};
