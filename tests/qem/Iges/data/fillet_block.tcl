# Box 2 x 1 x 0.5 with one vertical edge rounded (radius 0.2); B-rep mode.
pload MODELING DATAEXCHANGE
box b 2 1 0.5
explode b e
blend f b 0.2 b_1
param write.iges.brep.mode BRep
brepiges f fillet_block.igs
exit
