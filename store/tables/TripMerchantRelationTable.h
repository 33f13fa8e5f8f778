#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/LinkRelations.h"
#include "store/TableSupport.h"

using TripMerchantRelationList = std::vector<std::shared_ptr<TripMerchantRelation>>;

// The merchant links of trips, one row per link. Lookups leave their predicate
// on the table's one request. Nothing stops a pair from being stored twice:
// the trip repository tests isExist first.
class TripMerchantRelationTable : public SharedRequestTable {
public:
    TripMerchantRelationTable();

    void insert(const std::shared_ptr<TripMerchantRelation>& link);
    void insertList(const TripMerchantRelationList& links);
    bool isExist(const std::shared_ptr<TripMerchantRelation>& link);
    // The trip's links in store order.
    TripMerchantRelationList getList(const std::string& tripId);
    // The links of all the trips in one fetch, in store order; uses a request of its own.
    TripMerchantRelationList getList(const std::vector<std::string>& tripIds);
    // Deletes every link of the trip; true when there was one.
    bool remove(const std::string& tripId);
    // Deletes every row of the pair; true when there was one.
    bool removeOne(const std::shared_ptr<TripMerchantRelation>& link);

private:
    ManagedObjects rowsOfPair(const TripMerchantRelation& link);
    bool removeRows(const ManagedObjects& rows);
};
