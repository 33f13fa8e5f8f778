/*
 * Sends the signed-in user's yearly and monthly mileage lines to the cloud database, and reads the
 * yearly table to learn whether it holds anything. The two update methods differ only in the node
 * and the word they give to write, which builds one object keyed by period, logs its periods and
 * sends it in a single update. Neither class keeps state between calls; the account is looked up
 * at the start of each request.
 */
#include "account/services/ZVFIRUserMileageTable.h"

#include "platform/cloud/DatabasePaths.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }
}  // namespace

ZVFIRUserMileageTable& ZVFIRUserMileageTable::instance() {
    static ZVFIRUserMileageTable table;
    return table;
}

void ZVFIRUserMileageTable::updateAnnualMileage(const std::vector<UserMileageData>& lines,
                                                std::function<void(bool)> done) {
    write("user_annual_mileage", "Annual", lines, std::move(done));
}

void ZVFIRUserMileageTable::updateMonthlyMileage(const std::vector<UserMileageData>& lines,
                                                 std::function<void(bool)> done) {
    write("user_monthly_mileage", "Monthly", lines, std::move(done));
}

void ZVFIRUserMileageTable::logJSON(const nlohmann::json& table) {
    // The periods tell what was sent; the figures stay out of a log the user can mail.
    std::string periods;
    // Periods 2023 and 2024 give "2023, 2024": the separator goes in front of every period but the
    // first.
    for (const auto& [key, value] : table.items()) periods += (periods.empty() ? "" : ", ") + key;
    // The text is passed as an argument, not as the format, so a percent sign in it is not taken
    // for a placeholder.
    log(stringWithFormat("%@", "{" + periods + "}"));
}

void ZVFIRUserMileageTable::write(const char* node, const char* which, const std::vector<UserMileageData>& lines,
                                  std::function<void(bool)> done) {
    auto user = FIRAuth::auth().currentUser();
    if (!user) {
        if (done) done(false);
        return;
    }
    nlohmann::json table = nlohmann::json::object();
    for (const auto& line : lines) {
        // A period key the database would refuse is left out, not sent to fail the whole table.
        if (!isValidDatabaseKey(line.year_)) {
            log(stringWithFormat("ZVFIRUserMileageTable -> update%@Mileage Exception %@", std::string(which),
                                 "invalid key " + line.year_));
            continue;
        }
        // Two lines with the same period leave one entry, the later line's.
        table[line.year_] = line.toRecord();
    }
    logJSON(table);
    // No lines, or none with a valid key, counts as a failure: nothing is sent and done gets
    // false.
    if (table.empty()) {
        if (done) done(false);
        return;
    }
    const std::string reference = std::string(node) + "/" + user->uid;
    // The word is made a std::string first, because == on two char pointers would compare
    // addresses, not letters.
    const std::string label = std::string(which) == "Annual" ? "Yearly" : "Monthly";
    FIRDatabase::database().updateChildValues(reference, table, [reference, label, done](std::shared_ptr<NSError> e) {
        if (e)
            log(stringWithFormat("Update Mileage Record Error %@", e->localizedDescription()));
        else
            log(stringWithFormat("UserMileageTable - %@ Update SUCCESS %@", label, reference));
        if (done) done(!e);
    });
}

ZVFIRUserMileageCallbacks& ZVFIRUserMileageCallbacks::instance() {
    static ZVFIRUserMileageCallbacks reader;
    return reader;
}

void ZVFIRUserMileageCallbacks::getUserMileageWithCompletion(std::function<void(bool)> completion) {
    auto user = FIRAuth::auth().currentUser();
    if (!user) return;
    log("PERF_MILE_TEST -> ANNUAL_MILEAGE START");
    const double start = Clock::current().now();
    FIRDatabase::database().observeSingleEvent(
        "user_annual_mileage/" + user->uid,
        [completion, start](const FIRDatabase::Snapshot& value) {
            // A table with no value ends the read without calling completion, as does having
            // nobody signed in, so a caller must not depend on an answer.
            if (!value) return;
            log(stringWithFormat("PERF_MILE_TEST -> READ_ANNUALMILEAGE Time elapsed: %f ms",
                                 (Clock::current().now() - start) * 1000));
            if (completion) completion(true);
        },
        [completion](const std::string& error) {
            log(stringWithFormat("Error retrieving user annual mileage data: %@", error));
            if (completion) completion(false);
        });
}
