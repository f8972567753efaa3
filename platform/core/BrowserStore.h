#pragma once
// In the browser the data folder is a folder in memory, mounted over the
// browser's database (IndexedDB). After every change of a file the page
// copies the changed files into the database in one transaction, so a
// reload finds either the old files or the new ones, never half of a write.
// A native build writes to a disk and this does nothing.
namespace mamori {

// Called after a file was written, copied or removed; cheap when nothing changed.
void PersistBrowserFiles();

}  // namespace mamori
