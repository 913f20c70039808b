// Start-up services that need no display.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <X11/StringDefs.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "Gbl/gbl_pages.h"
#include "Main/main_startup.h"
#include "Gbl/gbl_anlmenus.h"
#include "Ugn/ugn.h"

namespace {

// Calls the converter directly, with no display and no conversion arguments, and tells from the
// target's address whether a value came back. When none did, the returned 0.0f is only a filler,
// so callers must look at delivered before they use the value.
float convert(const char* text, bool* delivered) {
  XrmValue from, to;
  from.addr = const_cast<XPointer>(text);
  // The size counts the closing NUL, as Xt does for string values: "0.5" is passed with size 4. A
  // null text has size 0, which also keeps std::string from being built on a null pointer.
  from.size = text ? static_cast<unsigned>(std::string(text).size() + 1) : 0;
  // A null target address asks the converter to supply its own storage. It also makes the test for
  // delivery possible, since a non-null address after the call can only have been put there by the
  // converter.
  to.addr = nullptr;
  to.size = 0;
  CvtStringToFloat(nullptr, nullptr, &from, &to);
  *delivered = to.addr != nullptr;
  if (!to.addr) return 0.0f;
  // This has to be EXPECT: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns float.
  EXPECT_EQ(to.size, sizeof(float));
  // Copied out at once, because the address leads to the converter's single static float, which
  // the next successful conversion overwrites.
  return *reinterpret_cast<float*>(to.addr);
}

// One static float is delivered; a text that is no number is reported and
// delivers the value of the conversion before it; a null text delivers
// nothing.
TEST(CvtStringToFloat, ParsesNumbersAndKeepsTheLastValueOnText) {
  // The order of the cases matters, since the value outlives each call. "abc" expects the -22.5
  // left by "  -2.25e1", and "-" expects the 7 left by "7". A case moved or inserted between such
  // a pair changes what the second one must deliver. "1.5abc" counts as a number: its leading 1.5
  // is taken and no warning is given.
  struct Case {
    const char* text;
    bool delivered;
    float value;
    bool warns;
  } cases[] = {
      {"0.5", true, 0.5f, false},     {"  -2.25e1", true, -22.5f, false},
      {"abc", true, -22.5f, true},    {"7", true, 7.0f, false},
      {"-", true, 7.0f, true},        {nullptr, false, 0.0f, false},
      {"1.5abc", true, 1.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    bool delivered = false;
    // The capture encloses the conversion alone and is read back before the checks, so err holds
    // what this one case wrote.
    testing::internal::CaptureStderr();
    float value = convert(c.text, &delivered);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(delivered, c.delivered);
    if (c.delivered) {
      EXPECT_FLOAT_EQ(value, c.value);
    }
    // A warning must quote the rejected text. The null case has warns false, so find() is not
    // handed a null pointer.
    if (c.warns) {
      EXPECT_NE(err, "");
      EXPECT_NE(err.find(c.text), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

// The lines are compared character by character, tabs and runs of blanks included, so realigning
// an entry in the program's list fails here as well.
TEST(FallbackResources, HoldTheThirtySevenLinesInOrder) {
  const char* const want[] = {
      "*modelingWindow.vertDist:  280",
      "*modelingWindow.horizDist: 10",
      "*facRemBackground: \tDarkSlateGray",
      "*facFont:\t\t\t*times-medium-r-*-120*",
      "*TdGraphics.background:\tblack",
      "*facInsensitiveColor:\tFireBrick",
      "*facWritingColor:\t\tMidnightBlue",
      "*facBackgroundColor:\tTan",
      "*facHighlightColor:\tTan",
      "*msgBorderColor:\t\tBlack",
      "*messageBox.background:\tTan",
      "*msgFont:\t\t\t*courier-medium-r-*-100*",
      "*viewSpec.x:\t\t650",
      "*viewSpec.vertRef: \tRemTop",
      "*viewSpec.vertSide:\tRemTop",
      "*viewSpec.vertDist:\t250",
      "*viewSpec.viewDelay:\t10",
      "*gswGEOPresentFlags:\tedges",
      "*gswSDMPresentFlags:\tedges",
      "*gswSRGPresentFlags:\tedges",
      "*gswSDVPresentFlags:\tedges verts",
      "*gswMSHPresentFlags:\tedges",
      "*gswCrkVertsPresentFlag:   0",
      "*minThreshold:\t        0.1",
      "*maxThreshold:\t        1.0",
      "*tdgLight0:\t        0.0 0.0 -1.0",
      "*tdgLight1:\t       -1.0 -0.5 -1.0",
      "*tdgLight2:\t        1.0 0.5 -1.0",
      "*tdgUsePixmap:             True",
      "*FacTitle.facTitle:        KVX",
      "*FacTitle.facTitleFont:    *new century schoolbook-bold-r-*-240*",
      "*FacTitle.horizRef:        RemRight",
      "*FacTitle.horizSide:       RemRight",
      "*FacTitle.horizDist:       10",
      "*FacTitle.vertRef:         RemTop",
      "*FacTitle.vertSide:        RemTop",
      "*FacTitle.vertDist:        10",
  };
  std::size_t i = 0;
  // The list ends at a null pointer, as Xt expects of fallback resources, and i ends as the number
  // of lines before it.
  for (; fallback_resources[i]; ++i) {
    // Stops a list that is too long before want is read past its end; the check after the loop
    // catches one that is too short.
    ASSERT_LT(i, std::size(want));
    EXPECT_STREQ(fallback_resources[i], want[i]) << "line " << i;
  }
  EXPECT_EQ(i, std::size(want));
}

// A row ties a resource name to the field of _AppResources that receives its value. Xt writes
// through the offset without knowing the field, so a wrong offset would put the value into another
// member.
TEST(ApplicationResources, NamesClassesTypesAndDefaults) {
  struct Want {
    const char* name;
    const char* cls;
    const char* type;
    const char* def;  // a text default, or null for the two immediate shorts
    long immediate;
    std::size_t offset;
  } want[] = {
      {"appX", "AppX", XtRShort, nullptr, 5, offsetof(_AppResources, x)},
      {"appY", "AppY", XtRShort, nullptr, 25, offsetof(_AppResources, y)},
      {"magFactor", "MagFactor", XtRFloat, "0.1", 0, offsetof(_AppResources, mag_fac)},
      {"conColor1", "ConColor1", XtRString, "rgbi:0.000/0.000/1.000", 0,
       offsetof(_AppResources, con_color_1)},
      {"conColor2", "ConColor2", XtRString, "rgbi:0.000/0.333/1.000", 0,
       offsetof(_AppResources, con_color_2)},
      {"conColor3", "ConColor3", XtRString, "rgbi:0.000/0.667/1.000", 0,
       offsetof(_AppResources, con_color_3)},
      {"conColor4", "ConColor4", XtRString, "rgbi:0.000/1.000/1.000", 0,
       offsetof(_AppResources, con_color_4)},
      {"conColor5", "ConColor5", XtRString, "rgbi:0.000/0.800/0.333", 0,
       offsetof(_AppResources, con_color_5)},
      {"conColor6", "ConColor6", XtRString, "rgbi:0.333/0.800/0.000", 0,
       offsetof(_AppResources, con_color_6)},
      {"conColor7", "ConColor7", XtRString, "rgbi:1.000/1.000/0.000", 0,
       offsetof(_AppResources, con_color_7)},
      {"conColor8", "ConColor8", XtRString, "rgbi:1.000/0.667/0.000", 0,
       offsetof(_AppResources, con_color_8)},
      {"conColor9", "ConColor9", XtRString, "rgbi:1.000/0.333/0.000", 0,
       offsetof(_AppResources, con_color_9)},
      {"conColor10", "ConColor10", XtRString, "rgbi:1.000/0.000/0.000", 0,
       offsetof(_AppResources, con_color_10)},
      {"hilightPointColor", "HilightPointColor", XtRString, "rgbi:0.941/0.000/0.000", 0,
       offsetof(_AppResources, hilight_point_color)},
      {"hilightVectorColor", "HilightVectorColor", XtRString, "rgbi:0.000/0.941/0.000", 0,
       offsetof(_AppResources, hilight_vector_color)},
      {"hilightFaceColor", "HilightFaceColor", XtRString, "rgbi:0.000/0.000/0.941", 0,
       offsetof(_AppResources, hilight_face_color)},
      {"hilightRegionColor", "HilightRegionColor", XtRString, "rgbi:0.941/0.941/0.941", 0,
       offsetof(_AppResources, hilight_region_color)},
      {"defMeshColor", "DefMeshColor", XtRString, "rgbi:0.941/0.000/0.000", 0,
       offsetof(_AppResources, def_mesh_color)},
      {"crackEdgeColor", "CrackEdgeColor", XtRString, "rgbi:0.941/0.941/0.941", 0,
       offsetof(_AppResources, crack_edge_color)},
      {"crackVertexColor", "CrackVertexColor", XtRString, "rgbi:0.941/0.941/0.941", 0,
       offsetof(_AppResources, crack_vertex_color)},
      {"crackFaceColor", "CrackFaceColor", XtRString, "rgbi:0.695/0.746/0.797", 0,
       offsetof(_AppResources, crack_face_color)},
  };
  // Must hold before the loop, which indexes resources by the size of want.
  ASSERT_EQ(num_resources, std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const XtResource& r = resources[i];
    const Want& w = want[i];
    SCOPED_TRACE(w.name);
    EXPECT_STREQ(r.resource_name, w.name);
    EXPECT_STREQ(r.resource_class, w.cls);
    EXPECT_STREQ(r.resource_type, w.type);
    EXPECT_EQ(r.resource_offset, w.offset);
    if (w.def) {
      // The default is given as text even where the resource is not a string: magFactor has the
      // type XtRFloat and the default "0.1", which Xt has to convert.
      EXPECT_STREQ(r.default_type, XtRString);
      EXPECT_STREQ(static_cast<const char*>(r.default_addr), w.def);
    } else {
      // With XtRImmediate the number is stored in the address field itself, 5 for appX, so it is
      // read by casting the pointer and not by following it.
      EXPECT_STREQ(r.default_type, XtRImmediate);
      EXPECT_EQ(reinterpret_cast<long>(r.default_addr), w.immediate);
    }
  }
}

// There is no check after the two calls: the test passes if both return with mod_wind still null.
// The assertion makes sure that this precondition really holds in the test process.
TEST(ResetModView, DoesNothingBeforeTheModellingWindowExists) {
  ASSERT_EQ(mod_wind, nullptr);
  ResetModView(nullptr);
  ResetModName("name");
}

// Each root option with what it is bound to: a command (its name and
// application function) or a page (its name).
TEST(InitMenu, HoldsTheRootOptionsAndTheirBindingsInOrder) {
  // A row fills either appl or page, depending on type, and leaves the other null; bound_name
  // serves both kinds. The first row is a command whose application function is null.
  struct Want {
    const char* option;
    UikType type;
    const char* bound_name;
    CmdApplFunc appl;
    const UikCluster* page;
  } want[] = {
      {"KALVERN MAIN MENU", Command, "KALVERN Main Menu Driver Command", nullptr, nullptr},
      {"Read Geometry File", Command, "Read Geometry File Command",
       UikApplFunc(gbl_read_geom), nullptr},
      {"Read KALVERN File", Command, "Read KALVERN File Command", UikApplFunc(gbl_input_fys),
       nullptr},
      {"Read KALVERN Ascii File", Command, "Read KALVERN ASCII File Command",
       UikApplFunc(gbl_input_afys), nullptr},
      {"Write KALVERN File", Command, "Write KALVERN File Command",
       UikApplFunc(gbl_output_fys), nullptr},
      {"Write KALVERN ASCII File", Command, "Write KALVERN ASCII File Command",
       UikApplFunc(gbl_output_afys), nullptr},
      {"Develop Model", Cluster, "Main Menu", nullptr, &MainMenu},
      {"Read/Write Analysis Files", Cluster, "Analysis Page Menu", nullptr, &AnalMenu},
      {"Visualize/Analyze Results", Cluster, "Visualization Menu", nullptr, &PosMenu},
      {"end", Command, "End KALVERN Program Command", UikApplFunc(gbl_end_kalve), nullptr},
  };
  // Asserted first because the loop runs to num_opts and uses the same index for want.
  ASSERT_EQ(InitMenu.num_opts, std::size(want));
  EXPECT_EQ(InitMenu.type, Cluster);
  EXPECT_STREQ(InitMenu.print_name, "Initial Menu");
  EXPECT_EQ(InitMenu.buildup, nullptr);
  EXPECT_EQ(InitMenu.teardown, trdwn_initpage);
  EXPECT_EQ(InitMenu.realize, MenuRealize);
  EXPECT_EQ(InitMenu.destroy, MenuDestroy);
  for (unsigned i = 0; i < InitMenu.num_opts; ++i) {
    const UikOption* opt = InitMenu.options[i];
    const Want& w = want[i];
    SCOPED_TRACE(w.option);
    EXPECT_STREQ(opt->print_name, w.option);
    EXPECT_EQ(opt->avail, nullptr);
    EXPECT_EQ(opt->sub_options, nullptr);
    ASSERT_NE(opt->binding, nullptr);
    // The type tag decides which structure the binding is cast to below. A mismatch has to end the
    // test here, or the cast would read one structure as the other.
    ASSERT_EQ(opt->binding->type, w.type);
    if (w.type == Command) {
      const auto* cmd = reinterpret_cast<const UikCommand*>(opt->binding);
      EXPECT_STREQ(cmd->print_name, w.bound_name);
      EXPECT_EQ(cmd->num_prms, 0u);
      EXPECT_EQ(cmd->appl_func, w.appl);
      EXPECT_EQ(cmd->setup_intrpts, SetupIntrpts);
      EXPECT_EQ(cmd->cancel_intrpts, CancelIntrpts);
    } else {
      // A page is recognised by its address, so a copy with the same name would fail. The name is
      // then read through w.page, which is set in each Cluster row.
      EXPECT_EQ(reinterpret_cast<const UikCluster*>(opt->binding), w.page);
      EXPECT_STREQ(w.page->print_name, w.bound_name);
    }
  }
}

}  // namespace
