/*
 * Runs the yardstick work through SQLite's C API and the shell's zip and unzip commands. Each
 * query goes through one row reader that counts rows and throws when a statement cannot be
 * prepared, so a mismatched schema stops the case. Packing stores bare file names, and the
 * unpacking side relies on them to find the store before checking it and handing it to the plain
 * read. Connections are opened read-only.
 */
#include "bench/References.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace references {
namespace {
// Steps through every row, touching every column, as a reader would.
std::size_t readAll(sqlite3* db, const std::string& sql, double from, double to) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    if (sqlite3_bind_parameter_count(stmt) == 2) {
        sqlite3_bind_double(stmt, 1, from);
        sqlite3_bind_double(stmt, 2, to);
    }
    std::size_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c) {
            // Asking for the text first converts numbers too, so the byte count below is that of
            // the text form; a NULL adds 0.
            sqlite3_column_text(stmt, c);
            bytes += std::size_t(sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    if (bytes == 0 && rows) throw std::runtime_error("rows without content");
    return rows;
}

// The trips of the period, as a table named t.
const char* const kTrips = "(SELECT * FROM TripDataRecord WHERE start_date >= ?1 AND start_date <= ?2) t";
}  // namespace

std::size_t plainRead(const fs::path& store, double from, double to) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + store.string());
    const std::string trips = kTrips;
    // Left joins keep a trip that lacks a place or vehicle. Only this query's rows are counted, so
    // a trip linked to two vehicles would count twice.
    std::size_t count = readAll(db,
                                "SELECT t.*, o.*, d.*, v.* FROM " + trips +
                                    " LEFT JOIN PlaceDataRecord o ON o.p_id = t.origin_id"
                                    " LEFT JOIN PlaceDataRecord d ON d.p_id = t.dest_id"
                                    " LEFT JOIN TripVehicleRelationRecord l ON l.t_id = t.t_id"
                                    " LEFT JOIN VehicleDataRecord v ON v.v_id = l.v_id ORDER BY t._pk",
                                from, to);
    // Read for the cost alone: the numbers of expenses and merchants are dropped.
    readAll(db, "SELECT e.* FROM ExpenseDataRecord e WHERE e.trip_id IN (SELECT t.t_id FROM " + trips +
                    ") ORDER BY e.trip_id, e.date DESC", from, to);
    readAll(db, "SELECT m.*, l.t_id FROM TripMerchantRelationRecord l JOIN MerchantDataRecord m ON m.m_id = l.m_id"
                " WHERE l.t_id IN (SELECT t.t_id FROM " + trips + ") ORDER BY l._pk", from, to);
    sqlite3_close(db);
    return count;
}

bool zipFiles(const fs::path& supportDir, const fs::path& archive) {
    // zip adds to an archive that already exists, so an old one is removed to start from nothing.
    fs::remove(archive);
    // The cd keeps directories out of the entry names. The -wal file goes along because committed
    // changes may still be only there.
    const std::string command = "cd '" + supportDir.string() + "' && zip -q -6 '" + archive.string() +
                                "' Dorod.sqlite Dorod.sqlite-shm Dorod.sqlite-wal";
    return std::system(command.c_str()) == 0;
}

std::size_t unzipCheckAndRead(const fs::path& archive, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = "unzip -q -o '" + archive.string() + "' -d '" + dir.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("unzip failed");
    const auto store = dir / "Dorod.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + store.string());
    std::size_t problems = readAll(db, "PRAGMA integrity_check(5)", 0, 0);
    sqlite3_close(db);
    if (problems != 1) throw std::runtime_error("the unzipped store is damaged");
    return plainRead(store);
}

}  // namespace references
