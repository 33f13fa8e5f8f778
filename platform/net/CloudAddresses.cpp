/*
 * Checks the configured service addresses before they are used and words the reason when one is
 * refused. refusal() gathers the addresses in use, then stops at the first that fails
 * isAcceptable, which parses the address and asks isLoopbackHost about plain http. The identity,
 * token and database addresses count only with the hosted backend; the mailing list's is looked at
 * in both cases.
 */
#include "platform/net/CloudAddresses.h"

#include <arpa/inet.h>

#include <vector>

#include "platform/net/CloudConfiguration.h"
#include "platform/net/MailingListKit.h"
#include "platform/net/NSURL.h"

namespace {
bool isLoopbackHost(std::string host) {
    if (host == "localhost") return true;
    // inet_pton takes no brackets, so "[::1]" becomes "::1" first.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}
}  // namespace

namespace CloudAddresses {
bool isAcceptable(const std::string& url) {
    const auto parsed = NSURL::URLWithString(url);  // http or https only
    return parsed && (parsed->scheme() == "https" || isLoopbackHost(parsed->host()));
}

std::optional<std::string> refusal() {
    struct Address {
        const char* what;
        const char* where;
        std::string url;  // as the requests will use it
        bool dataCentreMissing = false;
    };
    // The address itself is not repeated: the configuration is kept from others' eyes.
    auto refuse = [](const Address& address, const std::string& why) {
        return "Drivlo refuses the " + std::string(address.what) + "'s address (" + address.where + "): " + why + ".";
    };
    std::vector<Address> addresses;
    if (CloudConfiguration::usesHostedBackend()) {
        addresses.push_back({"identity service", "DRIVLO_IDENTITY_URL or identity_url", CloudConfiguration::identityURL()});
        addresses.push_back(
            {"token service", "DRIVLO_SECURETOKEN_URL or securetoken_url", CloudConfiguration::secureTokenURL()});
        addresses.push_back(
            {"realtime database", "DRIVLO_DATABASE_URL or database_url", CloudConfiguration::databaseURL()});
    }
    const std::string listURL = CloudConfiguration::mailingListURL();
    const std::string listAddress = MailingListKit::addressFor(listURL, CloudConfiguration::mailingListKey());
    // Only a "{dc}" the key cannot fill leaves a configured address empty.
    addresses.push_back({"mailing list", "DRIVLO_MAILING_LIST_URL or mailing_list_url", listAddress,
                         listAddress.empty() && !listURL.empty()});
    for (const auto& address : addresses) {
        // Must come before the test for an empty address: this entry's url is empty and would be
        // skipped as not configured.
        if (address.dataCentreMissing)
            return refuse(address,
                          "its {dc} stands for the data centre at the end of the key (DRIVLO_MAILING_LIST_KEY or "
                          "mailing_list_key, \"<key>-<data centre>\" in letters and digits), and the key names none");
        if (address.url.empty() || isAcceptable(address.url)) continue;
        // Tells an address that does not parse from one that parses but is plain http to another
        // machine.
        if (!NSURL::URLWithString(address.url))
            return refuse(address, "it is not an https:// address with a host name");
        return refuse(address, "hosted services are reached over https://, plain http:// only on this machine's loopback");
    }
    return std::nullopt;
}
}  // namespace CloudAddresses
