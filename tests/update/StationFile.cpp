// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationFile.h"

namespace wt::test {

// Each station is added through Append, written field by field, and Posted; Close at the end
// completes the file on disk.
void WriteStationFile(const std::string& path, const std::vector<StationRecord>& stations) {
    TzDataset file("upd");
    StationFields fields = DeclareStationFields(file);
    file.SetFileName(path);
    file.Open();
    for (const StationRecord& s : stations) {
        file.Append();
        WriteStation(fields, s);
        file.Post();
    }
    file.Close();
}

}  // namespace wt::test
