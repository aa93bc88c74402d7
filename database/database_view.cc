// SPDX-License-Identifier: MIT
#include "database/database_view.h"

#include <algorithm>
#include <cstring>

#include "database/records.h"
#include "platform/run_time_error.h"
#include "ui/console.h"

namespace {

// The highest byte a record field can reach: note record 65536 of 256
// bytes in NOTES2.DAT.
constexpr int64_t kMostCachedBytes = int64_t{65536} * 256;

DatabaseView* openViews = nullptr;

void List(DatabaseView& view) {
  if (view.listed) return;
  view.nextOpen = openViews;
  openViews = &view;
  view.listed = true;
}

void Unlist(DatabaseView& view) {
  if (!view.listed) return;
  for (DatabaseView** link = &openViews; *link != nullptr;
       link = &(*link)->nextOpen) {
    if (*link == &view) {
      *link = view.nextOpen;
      break;
    }
  }
  view.nextOpen = nullptr;
  view.listed = false;
}

int16_t OpenViewFile(DatabaseView& view, DatabaseFile file) {
  ViewFile& slot = view.files[file];
  if (slot.open) return 0;
  int16_t error =
      OpenDatabaseFile(view.databaseDir, DatabaseFileName(file), slot.handle);
  if (error != 0) return error;
  int64_t length = 0;
  error = Files().FileLength(slot.handle, length);
  if (error != 0) {
    Files().CloseFile(slot.handle);
    return error;
  }
  slot.open = true;
  slot.length = std::max<int64_t>(length, 0);
  // Only the part of the file a record can lie in is cached; the rest (a
  // file larger than any database) is read as it is asked for.
  const int64_t cached = std::min(slot.length, kMostCachedBytes);
  if (view.mostBlocks > 0) {
    slot.blockSlots.assign(
        static_cast<size_t>((cached + view.blockSize - 1) / view.blockSize),
        -1);
  }
  List(view);
  return 0;
}

// The slot for a new block: a free one while the budget allows, else the
// one used longest ago.
int32_t TakeSlot(DatabaseView& view) {
  if (static_cast<int32_t>(view.blocks.size()) < view.mostBlocks) {
    view.blocks.emplace_back();
    // Not cleared: only what is read is ever touched.
    view.blocks.back().bytes.reset(
        new uint8_t[static_cast<size_t>(view.blockSize)]);
    return static_cast<int32_t>(view.blocks.size()) - 1;
  }
  int32_t oldest = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(view.blocks.size()); ++i) {
    if (view.blocks[i].lastUse < view.blocks[oldest].lastUse) oldest = i;
  }
  ViewBlock& block = view.blocks[oldest];
  if (block.file >= 0) view.files[block.file].blockSlots[block.block] = -1;
  block.file = -1;
  block.block = -1;
  return oldest;
}

// Reads block `number` of an open file into a slot. The file may have been
// cut by another program since it was opened: then the block comes back
// short, which is error 62, and the slot stays free.
int16_t LoadBlock(DatabaseView& view, DatabaseFile file, int32_t number) {
  int16_t error = OpenViewFile(view, file);
  if (error != 0) return error;
  ViewFile& slot = view.files[file];
  // Opened again after a release, the file may have become shorter.
  if (number >= static_cast<int32_t>(slot.blockSlots.size())) {
    return kErrorInputPastEnd;
  }
  if (slot.blockSlots[number] >= 0) return 0;
  const int64_t offset = static_cast<int64_t>(number) * view.blockSize;
  const int32_t expected = static_cast<int32_t>(
      std::min<int64_t>(view.blockSize, slot.length - offset));
  const int32_t at = TakeSlot(view);
  ViewBlock& block = view.blocks[at];
  int32_t got = 0;
  error = Files().ReadAt(slot.handle, offset, block.bytes.get(), expected, got);
  if (error == 0 && got < expected) error = kErrorInputPastEnd;
  if (error != 0) {
    block.lastUse = 0;
    return error;
  }
  block.file = file;
  block.block = number;
  block.size = expected;
  slot.blockSlots[number] = at;
  return 0;
}

const ViewBlock& CachedBlock(DatabaseView& view, DatabaseFile file,
                             int32_t number) {
  ViewFile& slot = view.files[file];
  if (!slot.open || slot.blockSlots[number] < 0) {
    RunWithRetry([&] { return LoadBlock(view, file, number); });
  }
  ViewBlock& block = view.blocks[view.files[file].blockSlots[number]];
  block.lastUse = ++view.useClock;
  return block;
}

// Reads `size` bytes from `offset` (inside the file) straight into
// `bytes`, past the blocks; a short read is a file cut short, error 62.
int16_t ReadDirect(DatabaseView& view, DatabaseFile file, int64_t offset,
                   uint8_t* bytes, int32_t size) {
  int16_t error = OpenViewFile(view, file);
  if (error != 0) return error;
  const ViewFile& slot = view.files[file];
  const int32_t expected = static_cast<int32_t>(
      std::clamp<int64_t>(slot.length - offset, 0, size));
  int32_t got = 0;
  error = Files().ReadAt(slot.handle, offset, bytes, expected, got);
  if (error == 0 && got < expected) error = kErrorInputPastEnd;
  if (error != 0) return error;
  std::memset(bytes + expected, 0, static_cast<size_t>(size - expected));
  return 0;
}

// The block that holds byte `offset` and the byte's place in it; a shift
// and a mask for the usual block sizes, powers of 2.
void BlockOf(const DatabaseView& view, int64_t offset, int64_t& number,
             int32_t& within) {
  if (view.blockShift >= 0) {
    number = offset >> view.blockShift;
    within = static_cast<int32_t>(offset & (view.blockSize - 1));
  } else {
    number = offset / view.blockSize;
    within = static_cast<int32_t>(offset % view.blockSize);
  }
}

}  // namespace

DatabaseView::DatabaseView(std::string_view directory, int32_t cacheBytes,
                           int32_t size)
    : databaseDir(directory),
      blockSize(std::max(1, size)),
      mostBlocks(std::max(0, cacheBytes / std::max(1, size))) {
  if ((blockSize & (blockSize - 1)) == 0) {
    blockShift = 0;
    while ((1 << blockShift) < blockSize) ++blockShift;
  }
  InstallKeyWaitHook(&ReleaseDatabaseViews);
}

DatabaseView::~DatabaseView() { CloseDatabaseView(*this); }

std::string_view DatabaseFileName(DatabaseFile file) {
  switch (file) {
    case kIndividualFile:
      return kIndividualFileName;
    case kMarriageFile:
      return kMarriageFileName;
    case kNameFile:
      return kNameFileName;
    case kNotesFile:
      return kNotesFileName;
  }
  return kNameFileName;
}

void ReadViewBytes(DatabaseView& view, DatabaseFile file, int64_t offset,
                   uint8_t* bytes, int32_t size) {
  if (size <= 0) return;
  // The usual case: a record inside one block already read.
  ViewFile& known = view.files[file];
  if (known.open && offset >= 0 && offset + size <= known.length) {
    int64_t number;
    int32_t within;
    BlockOf(view, offset, number, within);
    const int32_t slot =
        number < static_cast<int64_t>(known.blockSlots.size())
            ? known.blockSlots[static_cast<size_t>(number)]
            : -1;
    if (slot >= 0 && within + size <= view.blocks[slot].size) {
      ViewBlock& block = view.blocks[slot];
      block.lastUse = ++view.useClock;
      std::memcpy(bytes, block.bytes.get() + within, static_cast<size_t>(size));
      return;
    }
  }
  if (!view.files[file].open) {
    RunWithRetry([&] { return OpenViewFile(view, file); });
  }
  int32_t done = 0;
  if (offset < 0) {
    const int64_t before = std::min<int64_t>(-offset, size);
    std::memset(bytes, 0, static_cast<size_t>(before));
    done = static_cast<int32_t>(before);
  }
  while (done < size) {
    const int64_t at = offset + done;
    if (at >= view.files[file].length) {
      std::memset(bytes + done, 0, static_cast<size_t>(size - done));
      return;
    }
    int64_t whole;
    int32_t within;
    BlockOf(view, at, whole, within);
    if (whole >= static_cast<int64_t>(view.files[file].blockSlots.size())) {
      RunWithRetry([&] {
        return ReadDirect(view, file, at, bytes + done, size - done);
      });
      return;
    }
    const int32_t number = static_cast<int32_t>(whole);
    const ViewBlock& block = CachedBlock(view, file, number);
    const int32_t take = std::min(size - done, block.size - within);
    std::memcpy(bytes + done, block.bytes.get() + within,
                static_cast<size_t>(take));
    done += take;
  }
}

int64_t ViewFileLength(DatabaseView& view, DatabaseFile file) {
  if (!view.files[file].open) {
    RunWithRetry([&] { return OpenViewFile(view, file); });
  }
  return view.files[file].length;
}

void CloseDatabaseView(DatabaseView& view) {
  for (ViewFile& file : view.files) {
    if (file.open) Files().CloseFile(file.handle);
    file = ViewFile{};
  }
  view.blocks.clear();
  view.useClock = 0;
  view.nameSpans = {};
  view.nameTexts = {};
  Unlist(view);
}

void ReleaseDatabaseViews() {
  while (openViews != nullptr) CloseDatabaseView(*openViews);
}

int OpenDatabaseFileCount() {
  int count = 0;
  for (DatabaseView* view = openViews; view != nullptr;
       view = view->nextOpen) {
    for (const ViewFile& file : view->files) count += file.open ? 1 : 0;
  }
  return count;
}
