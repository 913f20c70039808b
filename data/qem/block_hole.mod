configure version 300
# a 2 x 2 x 1 block with a square hole through it: 16 planar patches,
# each ordered counter-clockwise seen from outside the solid
define point a0b = { 0 0 0 }
define point a1b = { 2 0 0 }
define point a2b = { 2 2 0 }
define point a3b = { 0 2 0 }
define point a0t = { 0 0 1 }
define point a1t = { 2 0 1 }
define point a2t = { 2 2 1 }
define point a3t = { 0 2 1 }
define point b0b = { 0.5 0.5 0 }
define point b1b = { 1.5 0.5 0 }
define point b2b = { 1.5 1.5 0 }
define point b3b = { 0.5 1.5 0 }
define point b0t = { 0.5 0.5 1 }
define point b1t = { 1.5 0.5 1 }
define point b2t = { 1.5 1.5 1 }
define point b3t = { 0.5 1.5 1 }
define pln_patch top_south = 4 { {a0t} {a1t} {b1t} {b0t} } { exterior }
define pln_patch top_east = 4 { {a1t} {a2t} {b2t} {b1t} } { exterior }
define pln_patch top_north = 4 { {a2t} {a3t} {b3t} {b2t} } { exterior }
define pln_patch top_west = 4 { {a3t} {a0t} {b0t} {b3t} } { exterior }
define pln_patch bottom_south = 4 { {a0b} {b0b} {b1b} {a1b} } { exterior }
define pln_patch bottom_east = 4 { {a1b} {b1b} {b2b} {a2b} } { exterior }
define pln_patch bottom_north = 4 { {a2b} {b2b} {b3b} {a3b} } { exterior }
define pln_patch bottom_west = 4 { {a3b} {b3b} {b0b} {a0b} } { exterior }
define pln_patch outer_south = 4 { {a0b} {a1b} {a1t} {a0t} } { exterior }
define pln_patch outer_east = 4 { {a1b} {a2b} {a2t} {a1t} } { exterior }
define pln_patch outer_north = 4 { {a2b} {a3b} {a3t} {a2t} } { exterior }
define pln_patch outer_west = 4 { {a3b} {a0b} {a0t} {a3t} } { exterior }
define pln_patch hole_south = 4 { {b1b} {b0b} {b0t} {b1t} } { exterior }
define pln_patch hole_east = 4 { {b2b} {b1b} {b1t} {b2t} } { exterior }
define pln_patch hole_north = 4 { {b3b} {b2b} {b2t} {b3t} } { exterior }
define pln_patch hole_west = 4 { {b0b} {b3b} {b3t} {b0t} } { exterior }
