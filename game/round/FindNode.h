#pragma once
// One picture placed on a board of the round.

class Item;

struct FindNode {
    int id = 0;
    int layer = 0;
    // Centre in board points; y grows upwards.
    int x = 0;
    int y = 0;
    // Space reserved on the board (width and height exchanged when the
    // picture was placed turned). A replacement must fit inside it.
    int boxW = 0;
    int boxH = 0;
    Item* item = nullptr;  // catalogue entry, lives for the whole process
    float rotation = 0.0f;
    bool alive = false;
    // A target uncovered by the atom: never replaced once it leaves.
    bool keep = false;

    FindNode() = default;
    FindNode(int const& layer, int const& id, Item* item);

    // A quarter turn (90 or 270 degrees) when placed turned, then a lean of
    // -15 ... +15 degrees. Pictures that must stay upright are left alone.
    void setRotation(bool turned);

    // Pictures of these items are never rotated.
    static bool isNeverRotated(Item const* item);
};
