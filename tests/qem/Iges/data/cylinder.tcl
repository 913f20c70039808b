# Cylinder of radius 1 and height 2 on the z axis, faces mode.
pload MODELING DATAEXCHANGE
pcylinder c 1 2
param write.iges.brep.mode Faces
brepiges c cylinder.igs
exit
