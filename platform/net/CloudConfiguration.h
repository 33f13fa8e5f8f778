#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the hosted services live and the keys they are called with. Nothing of
// it is in the source tree: each value comes from the environment, else from
// the file $XDG_CONFIG_HOME/drivlo/cloud.json (or ~/.config/drivlo/cloud.json),
// which is read only while no one but its owner can read it. Values are never
// logged. The file is parsed once, and again only when it changed, so a test
// can still point the services elsewhere; one that cannot be used is said once.
//
//   environment                   file key              meaning
//   DRIVLO_CLOUD_BACKEND          "backend"             "hosted", else the embedded services
//   DRIVLO_FIREBASE_API_KEY       "api_key"             the identity service's web key
//   DRIVLO_IDENTITY_URL           "identity_url"        identity toolkit base address
//   DRIVLO_SECURETOKEN_URL        "securetoken_url"     token refresh base address
//   DRIVLO_DATABASE_URL           "database_url"        realtime database address
//   DRIVLO_MAILING_LIST_URL       "mailing_list_url"    mailing-list API base address
//   DRIVLO_MAILING_LIST_KEY       "mailing_list_key"    mailing-list API key ("<key>-<data centre>")
//   DRIVLO_MAILING_LIST_ID        "mailing_list_id"     the list the users join
class CloudConfiguration {
public:
    static std::string value(const char* environmentName, const char* fileKey);
    // The services file, as the environment places it now.
    static std::filesystem::path file();

    // True when authentication and the database use the hosted services.
    static bool usesHostedBackend();
    static std::string apiKey();
    static std::string identityURL();     // default "https://identitytoolkit.googleapis.com"
    static std::string secureTokenURL();  // default "https://securetoken.googleapis.com"
    static std::string databaseURL();
    static std::string mailingListURL();
    static std::string mailingListKey();
    static std::string mailingListId();
};
