// A backup archive opened with the application: unpacked and checked as a
// restore does, up to (not including) the swap of the store's files.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzScratch.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Container.h"
#include "store/DorodModel.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/RestoreProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzScratch::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archive = FuzzScratch::writeInput(Container::temporaryDirectory() / "Opened.dlb", data, size);
    RestoreProcess process;
    // Small enough that no input spends the run writing a gigabyte.
    process.maxUnpackedBytes_ = 8u << 20;
    if (process.unzipFileFor(BackupRestoreConstant::fileURLWithPath(archive.string()))) {
        const auto unpacked = Container::applicationSupportDirectory() / "Unzipped" / "Dorod.sqlite";
        (void)NSPersistentContainer::validateStoreFile(unpacked, dorodModel());
    }
    FuzzScratch::trimLog();
    return 0;
}
