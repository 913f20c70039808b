# Twisted block: the square (0,0) (2,0) (2,2) (0,2) at z = 0 lofted by
# ruled sides to the same square turned 30 degrees about its centre at
# z = 1; the sides are B-spline surfaces; volume (8 + 2 sqrt 3) / 3.
# Written in B-rep mode (twisted_block_brep.igs) and faces mode
# (twisted_block_faces.igs).
pload MODELING DATAEXCHANGE
polyline a 0 0 0 2 0 0 2 2 0 0 2 0 0 0 0
polyline b 0 0 1 2 0 1 2 2 1 0 2 1 0 0 1
trotate b 1 1 0 0 0 1 30
thrusections s 1 1 a b
param write.iges.brep.mode BRep
brepiges s twisted_block_brep.igs
param write.iges.brep.mode Faces
brepiges s twisted_block_faces.igs
exit
