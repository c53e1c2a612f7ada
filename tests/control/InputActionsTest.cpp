/*
 * Pins the default key and button table of InputActions, then checks that bindings override it and
 * that reset() restores it. Each test builds its own table instead of using the shared current()
 * one, so no binding leaks into other tests.
 */
#include "control/InputActions.h"

#include <gtest/gtest.h>

using Lumbra::InputActions;
using Action = Lumbra::InputActions::Action;

namespace {

// The default table is the keys players already know.
TEST(InputActionsTest, TheDefaultTableIsTodaysKeys)
{
    const InputActions table;
    const struct {
        OIS::KeyCode key;
        Action action;
    } keys[] = {
        {OIS::KC_A, Action::WalkLeft},    {OIS::KC_D, Action::WalkRight},
        {OIS::KC_SPACE, Action::Jump},    {OIS::KC_RETURN, Action::Attack},
        {OIS::KC_W, Action::ZoomIn},      {OIS::KC_S, Action::ZoomOut},
        {OIS::KC_Y, Action::Chat},        {OIS::KC_ESCAPE, Action::Menu},
        {OIS::KC_F1, Action::HidePages},  {OIS::KC_F2, Action::StartPage},
        {OIS::KC_F4, Action::PageZoomIn}, {OIS::KC_F5, Action::PageZoomOut},
        {OIS::KC_Q, Action::None},        {OIS::KC_F3, Action::None},
    };
    for (const auto& k : keys)
        EXPECT_EQ(table.forKey(k.key), k.action) << "key " << k.key;
    EXPECT_EQ(table.forButton(OIS::MB_Left), Action::Attack);
    EXPECT_EQ(table.forButton(OIS::MB_Right), Action::DrawSpell);
    EXPECT_EQ(table.forButton(OIS::MB_Middle), Action::None);
    EXPECT_EQ(table.keyFor(Action::Jump), OIS::KC_SPACE);
    // DrawSpell sits on a mouse button only, so the lookup from action to key finds nothing and
    // reports KC_UNASSIGNED.
    EXPECT_EQ(table.keyFor(Action::DrawSpell), OIS::KC_UNASSIGNED);
}

TEST(InputActionsTest, ABindingReplacesWhatTheKeyMeantAndResetBringsTodaysKeysBack)
{
    InputActions table;
    table.bindKey(OIS::KC_RIGHT, Action::WalkRight);
    // Without this, both D and the right arrow would mean WalkRight, and the keyFor check below
    // would have two candidates.
    table.bindKey(OIS::KC_D, Action::None);
    table.bindKey(OIS::KC_W, Action::Jump);
    table.bindButton(OIS::MB_Right, Action::None);
    EXPECT_EQ(table.forKey(OIS::KC_RIGHT), Action::WalkRight);
    EXPECT_EQ(table.forKey(OIS::KC_D), Action::None);
    EXPECT_EQ(table.forKey(OIS::KC_W), Action::Jump);
    EXPECT_EQ(table.forButton(OIS::MB_Right), Action::None);
    EXPECT_EQ(table.keyFor(Action::WalkRight), OIS::KC_RIGHT);

    table.reset();
    // Reset also drops keys the default table never had, besides restoring the ones that were
    // overwritten.
    EXPECT_EQ(table.forKey(OIS::KC_RIGHT), Action::None);
    EXPECT_EQ(table.forKey(OIS::KC_D), Action::WalkRight);
    EXPECT_EQ(table.forKey(OIS::KC_W), Action::ZoomIn);
    EXPECT_EQ(table.forButton(OIS::MB_Right), Action::DrawSpell);
}

} // namespace
