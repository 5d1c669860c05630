#pragma once
// The target views of the top bar: one slot (category and count), and the
// equation of a number round.

#include <vector>

#include "engine/core/Node.h"
#include "round/FindingOne.h"

class NormalFind;

namespace eng {
class LabelTTF;
}

class FindThingsTtfView : public eng::Node {
public:
    static FindThingsTtfView* create();
    bool init() override;

    // Shows the slot; with `leiFeng` the Lei Feng effect plays first and the
    // labels follow when it is over.
    void update(const FindingOne& slot, bool leiFeng);
    const FindingOne& getSlot() const { return slot; }
    void leiFengOver();
    // The width of the slot's column: a name and count wider than it (less a
    // gap before the next column) are set smaller to fit; English names run
    // longer. 0 leaves them as they are.
    void setColumnWidth(float width);
    eng::LabelTTF* getNameLabel() const { return nameLabel; }

private:
    void refresh();

    FindingOne slot;
    float columnWidth = 0;
    eng::LabelTTF* nameLabel = nullptr;
    eng::LabelTTF* countLabel = nullptr;
    std::vector<eng::Node*> leiFengEffects;
};

class FindTfNumView : public eng::Node {
public:
    static FindTfNumView* create(NormalFind* round);
    explicit FindTfNumView(NormalFind* round) : round(round) {}
    bool init() override;

    void update(bool leiFeng, bool final);
    void leiFengOver();
    // The four texts as shown: sum " = ", first, "+", second.
    std::vector<std::string> getTexts() const;

private:
    void refresh();

    NormalFind* round;
    eng::LabelTTF* labels[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<eng::Node*> leiFengEffects;
};
