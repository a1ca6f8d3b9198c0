/*
 * Checks a process-wide registry that owns services under their concrete type. Registration only
 * stores a service; Initialize then calls OnInit in registration order, and Destroy calls
 * OnDestroy in reverse and empties the registry. The test services write these calls into the
 * fixture's journal and can raise a flag when freed, which lets a test tell a callback from a
 * plain deletion. Duplicate, null and mismatched registrations are covered as well, and so is a
 * service that registers another while initialization is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "game/services/core/service_locator.h"
#include "game/services/core/services.h"
#include "service_core_fixture.h"

namespace {
using Journal = std::vector<std::string>;

// Records its lifecycle calls under the given id. The journal and the optional flag are borrowed
// and must outlive the service; the fixture ensures this for the journal by resetting the locator
// in TearDown, before its members go.
class JournalService : public IService {
 public:
  JournalService(Journal* journal, std::string id, bool* destroyed = nullptr)
      : journal_(journal), id_(std::move(id)), destroyed_(destroyed) {}
  ~JournalService() override {
    // Writes into a local of the test, so a test that passes a flag has to see the service freed
    // before it ends.
    if (destroyed_) *destroyed_ = true;
  }
  void OnInit() override { journal_->push_back(id_ + ".OnInit"); }
  void OnDestroy() override { journal_->push_back(id_ + ".OnDestroy"); }

 private:
  Journal* journal_;
  std::string id_;
  bool* destroyed_;
};

// Distinct concrete types, as the game registers them.
struct StorageService : JournalService {
  using JournalService::JournalService;
};
struct HostService : JournalService {
  using JournalService::JournalService;
};
struct SoundService : JournalService {
  using JournalService::JournalService;
};

struct StandInPersistence : IService {
  void OnInit() override {}
  void OnDestroy() override {}
};

// Registers a further service from its OnInit.
struct BootstrapService : IService {
  explicit BootstrapService(Journal* j) : journal(j) {}
  void OnInit() override {
    journal->push_back("boot.OnInit");
    // Adds to the registry while Initialize is still walking it.
    ServiceLocator::RegisterService(std::make_unique<SoundService>(journal, "late"));
  }
  void OnDestroy() override {}
  Journal* journal;
};

// Takes a plain function pointer, so only lambdas without captures fit. An exception that is not a
// logic_error passes through and fails the test.
std::string ThrownMessage(void (*fn)()) {
  try {
    fn();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}
}  // namespace

using ServiceLocatorTest = ServiceCoreTest;

TEST_F(ServiceLocatorTest, InitializesInRegistrationOrderAndDestroysInReverse) {
  auto& storage =
      ServiceLocator::RegisterService(std::make_unique<StorageService>(&journal, "storage"));
  ServiceLocator::RegisterService(std::make_unique<HostService>(&journal, "host"));
  ServiceLocator::RegisterService(std::make_unique<SoundService>(&journal, "sound"));
  EXPECT_TRUE(journal.empty()) << "registration must not initialize";

  ServiceLocator::Initialize();
  EXPECT_EQ(journal, (Journal{"storage.OnInit", "host.OnInit", "sound.OnInit"}));
  // Comparing addresses shows that the lookup returns the registered object itself and not a copy.
  EXPECT_EQ(&ServiceLocator::GetService<StorageService>(), &storage);

  journal.clear();
  ServiceLocator::Destroy();
  EXPECT_EQ(journal, (Journal{"sound.OnDestroy", "host.OnDestroy", "storage.OnDestroy"}));
  EXPECT_EQ(ServiceLocator::count(), 0u);
  EXPECT_FALSE(ServiceLocator::HasService<StorageService>());
}

TEST_F(ServiceLocatorTest, SecondRegistrationOfATypeThrowsAndKeepsTheFirst) {
  auto& first =
      ServiceLocator::RegisterService(std::make_unique<StorageService>(&journal, "first"));
  bool secondFreed = false;
  EXPECT_THROW(ServiceLocator::RegisterService(
                   std::make_unique<StorageService>(&journal, "second", &secondFreed)),
               std::logic_error);
  // Ownership had already passed into the call, so the refused object is freed while the exception
  // unwinds.
  EXPECT_TRUE(secondFreed);
  EXPECT_EQ(&ServiceLocator::GetService<StorageService>(), &first);
  EXPECT_EQ(ServiceLocator::count(), 1u);
  ServiceLocator::Initialize();
  // Only the first object is initialized, so the failed attempt left no entry behind.
  EXPECT_EQ(journal, (Journal{"first.OnInit"}));
}

TEST_F(ServiceLocatorTest, LookupFailuresThrowWithTheTypeInTheMessage) {
  ServiceLocator::RegisterService(std::make_unique<StorageService>(&journal, "storage"));
  // Keyed by the concrete type: neither an unregistered type nor a base class resolves.
  EXPECT_NE(ThrownMessage([] { ServiceLocator::GetService<HostService>(); }).find("HostService"),
            std::string::npos);
  // The stored StorageService does derive from this type, but the key is the exact type, so the
  // base finds nothing.
  EXPECT_THROW(ServiceLocator::GetService<JournalService>(), std::logic_error);
  EXPECT_THROW(ServiceLocator::GetService<IService>(), std::logic_error);

  // An explicit key may hold an object of another type: the typed lookup refuses it.
  ServiceLocator::RegisterService(std::type_index(typeid(SoundService)),
                                  std::make_unique<HostService>(&journal, "host"));
  // The message names HostService, the type of the object that is really stored, although
  // SoundService was asked for.
  EXPECT_NE(ThrownMessage([] { ServiceLocator::GetService<SoundService>(); }).find("HostService"),
            std::string::npos);
  // A null pointer is refused at registration, so it cannot turn up later in a lookup or in
  // Initialize.
  EXPECT_THROW(ServiceLocator::RegisterService(std::unique_ptr<StandInPersistence>()),
               std::logic_error);
}

TEST_F(ServiceLocatorTest, ResetForgetsWithoutDestroyCallbacks) {
  bool freed = false;
  ServiceLocator::RegisterService(std::make_unique<StorageService>(&journal, "s", &freed));
  ServiceLocator::Reset();
  // An empty journal together with the raised flag shows that the service was deleted without its
  // OnDestroy being called.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(freed);
  EXPECT_THROW(ServiceLocator::GetService<StorageService>(), std::logic_error);
  // The type can be registered again afterwards.
  ServiceLocator::RegisterService(std::make_unique<StorageService>(&journal, "again"));
  EXPECT_TRUE(ServiceLocator::HasService<StorageService>());
}

TEST_F(ServiceLocatorTest, ServiceRegisteredDuringInitializeIsInitializedToo) {
  ServiceLocator::RegisterService(std::make_unique<BootstrapService>(&journal));
  ServiceLocator::Initialize();
  // The walk must reach entries appended on the way. If it used a count taken at the start, it
  // would stop after boot.OnInit.
  EXPECT_EQ(journal, (Journal{"boot.OnInit", "late.OnInit"}));
}

TEST_F(ServiceLocatorTest, ServicesInitializeRegistersOnlyThePersistenceService) {
  // The persistence type is a template argument, so a class with empty callbacks is enough to
  // count what gets registered.
  Services::Initialize<StandInPersistence>();
  EXPECT_EQ(ServiceLocator::count(), 1u);
  EXPECT_TRUE(ServiceLocator::HasService<StandInPersistence>());
}
