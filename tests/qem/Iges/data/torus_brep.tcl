# Torus of radii 2 and 0.5 about the z axis: one face on a surface of
# revolution of a circle; BRep mode.
pload MODELING DATAEXCHANGE
ptorus t 2 0.5
param write.iges.brep.mode BRep
brepiges t torus_brep.igs
exit
