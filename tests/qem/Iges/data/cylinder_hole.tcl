# Cylinder of radius 1 and height 2 on the z axis with a hole of radius 0.5
# along its axis (a tube); faces mode.
pload MODELING DATAEXCHANGE
pcylinder c 1 2
pcylinder h 0.5 2
bcut t c h
param write.iges.brep.mode Faces
brepiges t cylinder_hole.igs
exit
