// Typed reads and writes of an open settings key, with the store's messages.
#include "settings/settings_key.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_settings.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using model::SettingsValue;
using testing::MemorySettings;
using testing::thrownMessage;

TEST(SettingsKey, ReadsByTypeWithTheStoresMessages) {
  MemorySettings store;
  // Blob is a default-made value, neither text nor number, so both kinds of read must refuse it.
  store.holds({{"Languages", SettingsValue::ofText("Rus")},
               {"PPLegend", SettingsValue::ofNumber(1)},
               {"Zero", SettingsValue::ofNumber(0)},
               {"Any", SettingsValue::ofNumber(0x80000000u)},
               {"Word", SettingsValue::ofText("1")},
               {"Blob", SettingsValue{}}});
  SettingsKey key(store);
  EXPECT_EQ(key.readString("Languages"), "Rus");
  EXPECT_EQ(key.readString("LANGUAGES"), "Rus");
  // A missing text reads as empty, while a missing flag throws, as the HT case below shows.
  EXPECT_EQ(key.readString("Missing"), "");
  EXPECT_TRUE(key.readBool("PPlegend"));  // the name the loader asks for
  EXPECT_FALSE(key.readBool("Zero"));
  // Any number but zero counts as true. This one has just its top bit set, so a test for 1, or for
  // above zero as a signed number, would miss it.
  EXPECT_TRUE(key.readBool("Any"));

  // The messages repeat the name as the caller spelled it: 'blob', though the store holds "Blob".
  struct Case {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { key.readBool("HT"); }, "Failed to get data for 'HT'"},
      {[&] { key.readBool("Word"); }, "Invalid data type for 'Word'"},
      {[&] { key.readBool("Blob"); }, "Invalid data type for 'Blob'"},
      {[&] { key.readString("PPLegend"); }, "Invalid data type for 'PPLegend'"},
      {[&] { key.readString("blob"); }, "Invalid data type for 'blob'"},
  };
  for (const Case& c : cases) EXPECT_EQ(thrownMessage(c.read), c.message);
  EXPECT_EQ(store.reads, 1);  // read once, when first asked
}

TEST(SettingsKey, WritesAreStoredTogetherAtClose) {
  MemorySettings store;
  store.holds({{"PPLegend", SettingsValue::ofNumber(0)}});
  SettingsKey key(store);
  key.writeBool("HT", true);
  key.writeBool("pplegend", true);
  key.writeString("Languages", "Eng");
  EXPECT_TRUE(store.writes.empty());
  key.close();
  ASSERT_EQ(store.writes.size(), 1u);
  // The one write holds the values in the order they were set, under the caller's spelling;
  // matching "pplegend" to the stored name is left to the store.
  EXPECT_EQ(store.writes[0], (model::SettingsValues{{"HT", SettingsValue::ofNumber(1)},
                                                    {"pplegend", SettingsValue::ofNumber(1)},
                                                    {"Languages", SettingsValue::ofText("Eng")}}));
  EXPECT_EQ(store.reads, 0);  // a key opened to write is not read
  // After the close the key gives the written value, not the 0 held before, and by another
  // spelling of the name.
  EXPECT_TRUE(key.readBool("PPLegend"));
  key.close();  // nothing more to write
  EXPECT_EQ(store.writes.size(), 1u);
}

TEST(SettingsKey, AFailedWriteNamesTheFirstValueAndKeepsTheKey) {
  MemorySettings store;
  store.holds({{"HT", SettingsValue::ofNumber(0)}});
  store.failWrites = true;
  SettingsKey key(store);
  // Graph3D is set first, so the message names it although HT was waiting in the same write. The
  // store's own error follows after the colon.
  key.writeBool("Graph3D", true);
  key.writeBool("HT", true);
  EXPECT_EQ(thrownMessage([&] { key.close(); }),
            "Failed to set data for 'Graph3D': Cannot write file \"settings\". Read-only file "
            "system");
  // Nothing was stored in part: HT keeps its 0 and Graph3D was not added.
  EXPECT_EQ(store.values, (model::SettingsValues{{"HT", SettingsValue::ofNumber(0)}}));
}

}  // namespace
}  // namespace kaldren
