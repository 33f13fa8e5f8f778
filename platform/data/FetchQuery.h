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

    // SELECT of the primary key and every attribute, in the request's order.
    // Nothing when the request does not fit the entity; *error tells why.
    static std::optional<FetchQuery> select(const NSEntityDescription& entity, const NSFetchRequest& request,
                                            std::string* error);
    // SELECT count(*) of the rows the same request would fetch.
    static std::optional<FetchQuery> count(const NSEntityDescription& entity, const NSFetchRequest& request,
                                           std::string* error);
};
