/*
 * Stores the input under the save key and loads it through the game's own service, then saves,
 * loads and saves once more and compares the two saved texts. A broken input may be complained
 * about, but some record must still come back.
 */
#include "engine/storage/device_store.h"
#include "fuzz/entry_checks.h"
#include "fuzz/fuzz_entries.h"
#include "game/services/persistence/game_data_service.h"

namespace fuzz {

std::string PlayerRecord(std::string_view input) {
  using engine::DeviceStore;
  // The store outlives the call, so it is emptied to keep one input's record from reaching the
  // next.
  DeviceStore::DeleteAll();
  DeviceStore::SetString(GameDataService::SAVE_GAME_KEY, input);
  GameDataService service;
  engine::LogCapture log;
  const auto first = service.LoadGame();
  if (!first || !first->playerData()) return "LoadGame gave no player record";
  if (auto fault = MultiLineLog(log); !fault.empty()) return fault;

  // Whatever was stored, the record the game goes on with saves and loads back unchanged.
  service.SaveGame(*first);
  const std::string saved = DeviceStore::GetString(GameDataService::SAVE_GAME_KEY);
  // From here on the service reads its own output, so a complaint is no longer excusable.
  log.Clear();
  const auto second = service.LoadGame();
  if (auto complaint = FirstComplaint(log); !complaint.empty()) {
    return "the saved record " + saved + " does not load cleanly: " + complaint;
  }
  service.SaveGame(*second);
  const std::string again = DeviceStore::GetString(GameDataService::SAVE_GAME_KEY);
  if (again != saved) return "the saved record " + saved + " loads and saves as " + again;
  return {};
}

}  // namespace fuzz
