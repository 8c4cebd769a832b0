/*
 * Checks the table of conversion targets and the rules that choose a row from it: by the name
 * given to --to, by the kind of an input file, or by the kind of a theme. A null target means that
 * there is no default. The tests also hold the table to the format table, so that a target writing
 * one file has a writer for both its still and its animated kind, and they check how each target
 * names its output.
 */
#include "xcursor/targets.h"

#include <gtest/gtest.h>

#include <string>

namespace tandor::xcur {
namespace {

TEST(Targets, NamedByTheirRowsAndAnyOtherNameIsAUsageError) {
  // Compares addresses: the look-up must return the table's own row, not a copy.
  for (const TTarget& target : TargetTable()) EXPECT_EQ(&TargetNamed(target.Name), &target);
  try {
    TargetNamed("mac");
    // Reached only if the call above does not throw.
    FAIL() << "no refusal";
  } catch (const EUsageError& e) {
    EXPECT_STREQ(e.what(), "--to wants x, windows, png or hyprcursor, not \"mac\"");
  }
}

TEST(Targets, EachInputKindHasItsOwnDefault) {
  const struct {
    TFileKind Kind;
    const char* Target;  // nullptr: none
  } cases[] = {
      {TFileKind::CursorOrIcon, "x"}, {TFileKind::Ani, "x"},      {TFileKind::Xcursor, "windows"},
      {TFileKind::Png, nullptr},      {TFileKind::Text, nullptr}, {TFileKind::Unknown, nullptr},
      {TFileKind::Hyprcursor, "x"},
  };
  for (const auto& c : cases) {
    const TTarget* target = DefaultTarget(c.Kind);
    // A null target becomes "none" on both sides, so a mismatch prints names and no null is made
    // into a string.
    EXPECT_EQ(target == nullptr ? std::string("none") : target->Name, std::string(c.Target ? c.Target : "none"));
  }
  EXPECT_STREQ(DefaultConfigTarget().Name, "x");
}

// --theme writes a theme in the other family: a Windows folder as an X
// theme, an X theme as a Windows folder; PNG files hold no theme.
TEST(Targets, EachThemeKindHasItsOwnDefault) {
  ASSERT_NE(DefaultThemeTarget("windows"), nullptr);
  EXPECT_STREQ(DefaultThemeTarget("windows")->Name, "x");
  ASSERT_NE(DefaultThemeTarget("x"), nullptr);
  EXPECT_STREQ(DefaultThemeTarget("x")->Name, "windows");
  ASSERT_NE(DefaultThemeTarget("hyprcursor"), nullptr);
  EXPECT_STREQ(DefaultThemeTarget("hyprcursor")->Name, "x");
  EXPECT_EQ(DefaultThemeTarget("png"), nullptr);
  // The png row exists but has no theme writer, which agrees with the missing default above.
  EXPECT_EQ(TargetNamed("png").WriteTheme, nullptr);
}

TEST(Targets, EveryOneFileTargetWritesThroughRowsOfTheFormatTable) {
  for (const TTarget& target : TargetTable()) {
    // Targets that export several files do so through their own function and need no writer in the
    // format table.
    if (target.ExportFiles != nullptr) continue;
    for (const TFileKind kind : {target.StillKind, target.AnimatedKind}) {
      ASSERT_NE(FormatOf(kind), nullptr) << target.Name;
      EXPECT_NE(FormatOf(kind)->Write, nullptr) << target.Name;
    }
    // What it writes is not taken again: "is already" that format.
    EXPECT_FALSE(target.Takes(target.StillKind)) << target.Name;
    EXPECT_FALSE(target.Takes(target.AnimatedKind)) << target.Name;
  }
}

TEST(Targets, OutputNamesFollowTheTarget) {
  const TTarget& x = TargetNamed("x");
  const TTarget& windows = TargetNamed("windows");
  EXPECT_EQ(x.OutputName("arrow.CUR", false), "arrow");
  // With no extension to drop, the X output would have the input's own name.
  EXPECT_THROW(x.OutputName("arrow", false), EInputRefused);
  EXPECT_EQ(windows.OutputName("left_ptr", false), "left_ptr.cur");
  EXPECT_EQ(windows.OutputName("wait", true), "wait.ani");
  EXPECT_STREQ(x.ConfigExtension(true), "");
  EXPECT_STREQ(windows.ConfigExtension(true), ".ani");
  const TTarget& hyprcursor = TargetNamed("hyprcursor");
  EXPECT_EQ(hyprcursor.OutputName("arrow.cur", false), "arrow.hlc");
  EXPECT_EQ(hyprcursor.OutputName("left_ptr", true), "left_ptr.hlc");
  EXPECT_EQ(x.OutputName("left_ptr.hlc", false), "left_ptr");
  EXPECT_EQ(windows.OutputName("wait.hlc", true), "wait.ani");
}

}  // namespace
}  // namespace tandor::xcur
