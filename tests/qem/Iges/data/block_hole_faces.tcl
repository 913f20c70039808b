# Block 2 x 1 x 0.5 with a through hole of radius 0.25 along z at (1, 0.5);
# faces mode.
pload MODELING DATAEXCHANGE
box b 2 1 0.5
pcylinder c 0.25 0.5
ttranslate c 1 0.5 0
bcut h b c
param write.iges.brep.mode Faces
brepiges h block_hole_faces.igs
exit
