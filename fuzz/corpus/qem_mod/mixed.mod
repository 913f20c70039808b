configure version 300
configure prefix L
configure point number 4
define point = { 1 2 3 } { {colour red} }
define line l = { {L_Point_4} {1 0 0} }
define curve c = { {0 0 0} {1 1 0} {2 0 0} }
define arc a = 5 { {1 0 0} {0 1 0} {0 0 0} } { closed 1 }
define arc b = 5 { {1 0 0} {0 1 0} {0 0 0} } { bigarc 1 }
define poly q = { {0 0 0} {1 0 0} {0 1 0} }
group start g
define tri_patch t = 2 { {0 0 0} {0 1 0} {0 2 0} {0 3 0} {1 0 0} {1 1 0} {1 2 0} {2 0 0} {2 1 0} {3 0 0} } { 1 8 } { interior }
group start
define patch s = 3 2 1 { {0 0 0} {1 0 0} {2 0 0} {0 1 0} {1 1 0} {2 1 0} } { 1 0 } { exterior }
group end
group end
define pln_patch f = 3 { {0 0 5} {1 0 5} {0 1 5} } { exterior }
display
