#pragma once
#include <optional>
#include <string>

#include "platform/data/NSManagedObjectModel.h"
#include "platform/data/SqliteDatabase.h"

// The store's SQL layout: one table per entity, named after it, holding the
// primary key column and one column per attribute; PRAGMA user_version holds
// the model version that last wrote the file.
namespace StoreSchema {
// Brings an open store up to the model: creates missing tables, columns and
// indexes and records the version, all in one transaction. Nothing on success, else why not.
std::optional<std::string> prepare(SqliteDatabase& db, const NSManagedObjectModel& model);
// Checks without writing that the store can be opened with the model: not a
// newer version, and a table (with its primary key column) for every entity.
std::optional<std::string> check(SqliteDatabase& db, const NSManagedObjectModel& model);
}  // namespace StoreSchema
