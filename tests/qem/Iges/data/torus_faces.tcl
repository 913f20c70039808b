# Torus of radii 2 and 0.5 about the z axis: one face on a surface of
# revolution of a circle; Faces mode.
pload MODELING DATAEXCHANGE
ptorus t 2 0.5
param write.iges.brep.mode Faces
brepiges t torus_faces.igs
exit
