#include "game/online/room_layout_group.h"
#include "game/online/room_listing.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

class RoomListTest : public OnlineTest {
protected:
    RoomListTest() {
        Object& o = runtime->createObject("RoomList");
        list = o.addComponent<RoomLayoutGroup>();
        list->RoomListingPrefab = TemplateRef{kRow, loader.loadTemplate(kRow)};
    }
    void pass(const std::vector<net::RoomInfo>& rooms) {
        for (const auto& room : rooms) list->RoomReceived(room);
        list->RemoveOldRooms();
        frame();  // destroyed rows go at the end of the frame
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        for (const auto& row : list->RoomListingButtons()) names.push_back(row->RoomNameText()->text());
        return names;
    }
    std::vector<RoomListing*> rowObjects() const {
        std::vector<RoomListing*> out;
        for (const auto& row : list->RoomListingButtons()) out.push_back(row.get());
        return out;
    }
    static net::RoomInfo room(const char* name, int players, bool visible = true) {
        return {name, true, visible, players, 2};
    }

    static constexpr const char* kRow = "templates/online/ui/RoomRow.tj";
    RoomLayoutGroup* list = nullptr;
};

TEST_F(RoomListTest, RowsFollowTheListInCreationOrder) {
    // An invisible room and a full one get no row.
    pass({room("Ash", 1), room("Hidden", 1, false), room("Full", 2), room("Birch", 0)});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ash", "Birch"}));
    const auto first = rowObjects();

    // The same rooms again (Ash now full, Hidden still hidden): the same rows, marks cleared.
    pass({room("Ash", 2), room("Hidden", 1, false), room("Full", 2), room("Birch", 0)});
    EXPECT_EQ(rowObjects(), first);
    for (RoomListing* row : first) EXPECT_FALSE(row->Updated);

    // A room that leaves the list loses its row; a new one is appended.
    pass({room("Cedar", 1), room("Birch", 1)});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Birch", "Cedar"}));
    EXPECT_EQ(rowObjects()[0], first[1]);
    EXPECT_EQ(runtime->find("RoomList")->transform().childCount(), 2u);

    pass({});
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(runtime->find("RoomList")->transform().childCount(), 0u);
}

}  // namespace
}  // namespace ef::game::test
