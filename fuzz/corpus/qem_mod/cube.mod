configure version 300
# unit cube
define point p1 = { 0 0 0 }
define point p2 = { 1 0 0 }
define point p3 = { 1 1 0 }
define point p4 = { 0 1 0 }
define point p5 = { 0 0 1 }
define point p6 = { 1 0 1 }
define point p7 = { 1 1 1 }
define point p8 = { 0 1 1 }
define pln_patch bottom = 4 { {p1} {p4} {p3} {p2} } { exterior }
define pln_patch top    = 4 { {p5} {p6} {p7} {p8} } { exterior }
define pln_patch front  = 4 { {p1} {p2} {p6} {p5} } { exterior }
define pln_patch right  = 4 { {p2} {p3} {p7} {p6} } { exterior }
define pln_patch back   = 4 { {p3} {p4} {p8} {p7} } { interior }
define pln_patch left   = 4 { {p4} {p1} {p5} {p8} } { exterior }
