#pragma once
#include <string>

// What the export form's send button and the preview's buttons ask of their
// screen: "kExportEmail" (send by e-mail) or "kExportShare" (the share sheet).
class ExportReportViewCtrlObserver {
public:
    static constexpr const char* kExportEmail = "kExportEmail";
    static constexpr const char* kExportShare = "kExportShare";
    virtual ~ExportReportViewCtrlObserver() = default;
    virtual void notify(const std::string& message) = 0;
};
