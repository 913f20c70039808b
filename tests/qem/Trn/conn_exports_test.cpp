// The neutral meshes kalvern's deck reader exports (nodes numbered from 0)
// and the one qem's translator writes of the same deck convert alike.
#include <string>

#include "Trn/trn.h"
#include "conn_testing.h"
#include "qem/Trn/trn_ansys.h"
#include "support/ansys_decks.h"

namespace {

TEST(ConnExports, KalvernVolumeAndShellFilesConvertWithMatchingCounts) {
  for (int bricks : {1, 3, 8}) {
    SCOPED_TRACE(bricks);
    kt::BrickRow row;
    row.bricks = bricks;
    row.release = " 5.4";  // two blanks before a one-digit release
    kt::TempDir dir;
    const std::string deck = dir.write("row.cdb", kt::brick_row_deck(row));
    const std::string prefix = dir.file("out");
    FILE* fp = std::fopen(deck.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    trn_layer = TrnLayer();
    FEMData data{};
    int read = -1;
    kt::echoed([&] { read = Trn_ReadAnsysCdb(fp, deck.c_str(), &data, 0, nullptr, 0, nullptr, prefix.c_str()); });
    std::fclose(fp);
    ASSERT_EQ(read, 1);
    const int faces = 4 * bricks + 2, nodes = 4 * (bricks + 1), edges = nodes + faces - 2;
    qt::Conversion solid;
    ASSERT_EQ(solid.run(kt::read_file(prefix + "_3d.conn")), 1) << solid.out;
    qt::Model m;
    ASSERT_TRUE(m.read(solid.model));
    EXPECT_EQ(m.d->num_patches, faces);
    EXPECT_EQ(m.d->num_curves, edges);
    // Node 0 of the export is a node like the others.
    EXPECT_EQ(m.d->num_points, nodes);
    EXPECT_NEAR(std::abs(m.volume()), bricks, 1e-6);
    qt::Conversion shell;
    ASSERT_EQ(shell.run(kt::read_file(prefix + "_2d.conn")), 1) << shell.out;
    qt::Model s;
    ASSERT_TRUE(s.read(shell.model));
    EXPECT_EQ(s.d->num_patches, 0);
    EXPECT_TRUE(shell.said("Full Edges of Faces : \n"));
    // qem's own translation of the deck.
    FILE* in = std::fopen(deck.c_str(), "r");
    FILE* conn = std::tmpfile();
    int translated = -1;
    const std::string said = kt::echoed([&] { translated = Trn_AnsysToConn(in, conn, deck.c_str()); });
    std::fclose(in);
    ASSERT_EQ(translated, 1) << said;
    std::rewind(conn);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, conn)) > 0;) text.append(buf, n);
    std::fclose(conn);
    qt::Conversion own;
    ASSERT_EQ(own.run(text), 1) << own.out;
    qt::Model o;
    ASSERT_TRUE(o.read(own.model));
    EXPECT_EQ(o.d->num_patches, faces);
    EXPECT_EQ(o.d->num_curves, edges);
    EXPECT_EQ(o.d->num_points, nodes);
    EXPECT_NEAR(o.volume(), bricks, 1e-6);
  }
}

}  // namespace
