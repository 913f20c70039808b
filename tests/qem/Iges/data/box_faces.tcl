# Box 2 x 1 x 0.5 written as trimmed surfaces (faces mode).
pload MODELING DATAEXCHANGE
box b 2 1 0.5
param write.iges.brep.mode Faces
brepiges b box_faces.igs
exit
