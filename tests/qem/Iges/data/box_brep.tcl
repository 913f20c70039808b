# Box 2 x 1 x 0.5 written as a solid of faces, loops and edges (B-rep mode).
pload MODELING DATAEXCHANGE
box b 2 1 0.5
param write.iges.brep.mode BRep
brepiges b box_brep.igs
exit
