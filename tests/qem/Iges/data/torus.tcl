# Torus of radii 2 and 0.5 about the z axis, one face: on a torus surface
# in B-rep mode (torus_brep.igs), on a surface of revolution of a circle in
# faces mode (torus_faces.igs).
pload MODELING DATAEXCHANGE
ptorus t 2 0.5
param write.iges.brep.mode BRep
brepiges t torus_brep.igs
param write.iges.brep.mode Faces
brepiges t torus_faces.igs
exit
