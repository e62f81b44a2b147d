#pragma once
// A disk that can be told to fail: an SQLite VFS in front of the real one whose writes and
// syncs return I/O errors on request, as a full, worn or pulled-out card does (a read-only
// folder is no stand-in: root writes into it anyway). While a FailingDisk is alive it is
// SQLite's default VFS, so a store opened meanwhile goes through it without knowing.
// One at a time.
namespace bayline::test {

class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Writes and truncations of every file (database, WAL, journal) fail with an I/O error.
    void failWrites(bool fail);
    void failSyncs(bool fail);
    // Calls refused since this disk was made.
    [[nodiscard]] int refusedWrites() const;
    [[nodiscard]] int refusedSyncs() const;
};

}  // namespace bayline::test
